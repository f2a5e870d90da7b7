#include "cli/decoded_input.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace zendrel::cli {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";            // U+FEFF in UTF-8
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";  // U+FEFF, low byte first
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

bool mayBecomeMark(std::string_view head) {
  return kUtf8Mark.starts_with(head) || kUtf16LittleEndianMark.starts_with(head) ||
         kUtf16BigEndianMark.starts_with(head);
}

std::size_t copyOut(std::string_view from, char* buffer, std::size_t size) {
  const std::size_t count = std::min(size, from.size());
  std::memcpy(buffer, from.data(), count);
  return count;
}

}  // namespace

InputEncoding DecodedInput::encoding() {
  if (known_) return encoding_;
  known_ = true;
  block_.resize(kBlockSize);
  std::size_t fill = 0;
  for (;;) {
    const std::string_view head(block_.data(), fill);
    if (head.starts_with(kUtf8Mark)) {
      encoding_ = InputEncoding::MarkedUtf8;
      headBegin_ = kUtf8Mark.size();
      headEnd_ = fill;
      return encoding_;
    }
    const bool littleEndian = head.starts_with(kUtf16LittleEndianMark);
    if (littleEndian || head.starts_with(kUtf16BigEndianMark)) {
      encoding_ = InputEncoding::MarkedUtf16;
      bigEndian_ = !littleEndian;
      // What follows the mark is the start of the text.
      blockFill_ = fill - kUtf16LittleEndianMark.size();
      std::memmove(block_.data(), block_.data() + kUtf16LittleEndianMark.size(), blockFill_);
      return encoding_;
    }
    const std::ptrdiff_t count =
        mayBecomeMark(head) ? readRaw(block_.data() + fill, block_.size() - fill) : 0;
    if (count <= 0) {
      headEnd_ = fill;
      return encoding_;
    }
    fill += static_cast<std::size_t>(count);
  }
}

std::ptrdiff_t DecodedInput::read(char* buffer, std::size_t size) {
  encoding();
  if (headBegin_ < headEnd_) {
    const std::size_t count =
        copyOut(std::string_view(block_.data() + headBegin_, headEnd_ - headBegin_), buffer, size);
    headBegin_ += count;
    return static_cast<std::ptrdiff_t>(count);
  }
  if (encoding_ == InputEncoding::MarkedUtf16) return readUtf16(buffer, size);
  return readRaw(buffer, size);
}

std::ptrdiff_t DecodedInput::readRaw(char* buffer, std::size_t size) {
  if (rawError_ != 0) {
    errno = rawError_;
    return -1;
  }
  if (rawEnded_) return 0;
  const std::ptrdiff_t count = raw_.read(buffer, size);
  if (count < 0) rawError_ = errno;
  if (count == 0) rawEnded_ = true;
  return count;
}

std::ptrdiff_t DecodedInput::readUtf16(char* buffer, std::size_t size) {
  while (decodedBegin_ == decoded_.size()) {
    decoded_.clear();
    decodedBegin_ = 0;
    if (!decodeNextBlock()) {
      if (rawError_ == 0) return 0;
      errno = rawError_;
      return -1;
    }
  }
  const std::size_t count = copyOut(std::string_view(decoded_).substr(decodedBegin_), buffer, size);
  decodedBegin_ += count;
  return static_cast<std::ptrdiff_t>(count);
}

bool DecodedInput::decodeNextBlock() {
  if (blockFill_ < 2) {
    if (rawEnded_ || rawError_ != 0) return false;
    const std::ptrdiff_t count = readRaw(block_.data() + blockFill_, block_.size() - blockFill_);
    if (count < 0) return false;
    if (count == 0) {
      converter_.finish(decoded_);
      if (blockFill_ != 0) decoded_ += kNotUtf16;  // a last byte without its partner
      blockFill_ = 0;
      return !decoded_.empty();
    }
    blockFill_ += static_cast<std::size_t>(count);
  }
  const std::size_t unitCount = blockFill_ / 2;
  units_.resize(unitCount);
  const auto* bytes = reinterpret_cast<const unsigned char*>(block_.data());
  const std::size_t high = bigEndian_ ? 0 : 1;  // the index of each unit's high byte
  for (std::size_t i = 0; i < unitCount; ++i) {
    units_[i] = static_cast<char16_t>(bytes[2 * i + high] << 8 | bytes[2 * i + (1 - high)]);
  }
  converter_.convert(units_, decoded_);
  // An odd byte waits for its partner at the start of the block.
  blockFill_ %= 2;
  if (blockFill_ != 0) block_[0] = block_[2 * unitCount];
  return true;
}

}  // namespace zendrel::cli
