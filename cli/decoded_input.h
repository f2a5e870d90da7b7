#pragma once
// DecodedInput: standard input as the batch reads it. A byte-order mark at the very start names
// the input's encoding, whatever --gbk says, and is dropped: UTF-8 (Notepad's "UTF-8 with
// BOM"), or UTF-16 with either byte order (what PowerShell 5 writes), which is turned into
// UTF-8 as it is read, so that its lines are split and answered as UTF-8 lines are. Without a
// mark the bytes pass as they are. Memory stays bounded by one block of each form.

#include <cstddef>
#include <string>
#include <vector>

#include "cli/byte_io.h"
#include "codepage/utf.h"

namespace zendrel::cli {

enum class InputEncoding {
  Unmarked,      // no byte-order mark: the bytes pass as they are
  MarkedUtf8,    // UTF-8 after its mark
  MarkedUtf16,   // UTF-16 after its mark, delivered as UTF-8
};

// The byte that stands in the delivered UTF-8 for what is not UTF-16: an unpaired surrogate,
// or a last byte without its partner. No UTF-8 text holds it, so its line reads as malformed.
inline constexpr char kNotUtf16 = '\xFF';

class DecodedInput final : public ByteInput {
 public:
  // The first read, and every read of UTF-16, asks for 64 KiB, as the line reader's reads do.
  static constexpr std::size_t kBlockSize = 64 * 1024;

  explicit DecodedInput(ByteInput& raw) : raw_(raw) {}

  // The input's encoding. The first call reads the first block, and more only while the bytes
  // so far are the start of a mark (a read may deliver a single byte).
  InputEncoding encoding();

  std::ptrdiff_t read(char* buffer, std::size_t size) override;

 private:
  // Reads the raw input, remembering its end and a failure so that neither is read past.
  std::ptrdiff_t readRaw(char* buffer, std::size_t size);
  std::ptrdiff_t readUtf16(char* buffer, std::size_t size);
  // Converts the UTF-16 waiting in block_, reading a block first where less than a unit
  // waits, into decoded_: false at the end of the input or on a read error.
  bool decodeNextBlock();

  ByteInput& raw_;
  bool known_ = false;
  InputEncoding encoding_ = InputEncoding::Unmarked;
  std::vector<char> block_;
  // Unmarked input and UTF-8: what the first reads gave beyond the mark, delivered first.
  std::size_t headBegin_ = 0;
  std::size_t headEnd_ = 0;
  bool rawEnded_ = false;
  int rawError_ = 0;  // the errno of a failed read, 0 if none failed
  // UTF-16 only.
  bool bigEndian_ = false;
  std::size_t blockFill_ = 0;  // the bytes waiting at the start of block_
  std::u16string units_;
  std::string decoded_;
  std::size_t decodedBegin_ = 0;
  Utf16ToUtf8 converter_{std::string_view(&kNotUtf16, 1)};
};

}  // namespace zendrel::cli
