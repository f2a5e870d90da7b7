// The C heap's functions for the whole process (the toolkit's and the system libraries'
// requests included), replacing the C library's by symbol interposition: a request that the
// heap cannot satisfy ends in fatalError with its size, like one of operator new. A library
// left with a failed request would otherwise go on in a state it rarely survives (a window
// system connection closed in silence, a thread that never answers) or end by a signal.
// glibc's own entry points do the allocating.

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include <unistd.h>

#include "shell/allocation.h"

extern "C" {
void* __libc_malloc(std::size_t bytes);
void* __libc_calloc(std::size_t count, std::size_t bytes);
void* __libc_realloc(void* block, std::size_t bytes);
void* __libc_memalign(std::size_t alignment, std::size_t bytes);
}

namespace {

void* checked(void* block, std::size_t bytes) {
  if (block == nullptr) zendrel::failAllocation(bytes);
  return block;
}

bool isPowerOfTwo(std::size_t n) { return n != 0 && (n & (n - 1)) == 0; }

}  // namespace

extern "C" {

void* malloc(std::size_t bytes) { return checked(__libc_malloc(bytes), bytes); }

void* calloc(std::size_t count, std::size_t bytes) {
  if (bytes != 0 && count > SIZE_MAX / bytes) return checked(nullptr, SIZE_MAX);
  return checked(__libc_calloc(count, bytes), count * bytes);
}

// realloc(block, 0) frees the block and may give no pointer: that is no failure.
void* realloc(void* block, std::size_t bytes) {
  void* moved = __libc_realloc(block, bytes);
  return bytes == 0 ? moved : checked(moved, bytes);
}

void* memalign(std::size_t alignment, std::size_t bytes) {
  if (!isPowerOfTwo(alignment)) {
    errno = EINVAL;
    return nullptr;
  }
  return checked(__libc_memalign(alignment, bytes), bytes);
}

void* aligned_alloc(std::size_t alignment, std::size_t bytes) { return memalign(alignment, bytes); }

int posix_memalign(void** result, std::size_t alignment, std::size_t bytes) {
  if (!isPowerOfTwo(alignment) || alignment % sizeof(void*) != 0) return EINVAL;
  *result = checked(__libc_memalign(alignment, bytes), bytes);
  return 0;
}

void* valloc(std::size_t bytes) {
  return memalign(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), bytes);
}

}  // extern "C"
