#include "shell/allocation.h"

#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>

#include "codepage/code_page_936.h"
#include "shell/fatal_error.h"

namespace zendrel {

namespace {

std::atomic<bool> failNext{false};

// Memory held back for the report of a failure, which needs some itself: given back when a
// request fails. Large enough that the heap takes it from the system as a mapping of its own,
// so that giving it back frees address space too; untouched, it costs no resident memory.
void* reserve = std::malloc(256 * 1024);

// Set while this thread reports a failed request.
thread_local bool reportingFailure = false;

// The report of a failure met while reporting one: the whole text written from the stack.
[[noreturn]] void failWithoutMemory(std::size_t bytes) {
  char number[24];
  const auto end = std::to_chars(number, number + sizeof number, bytes).ptr;
  std::fputs("运行时出错!\r\n\r\n错误信息：分配 ", stderr);
  std::fwrite(number, 1, static_cast<std::size_t>(end - number), stderr);
  std::fputs(" 字节内存失败!\r\n", stderr);
  std::fflush(stderr);
  std::_Exit(-1);
}

void* allocateOrFail(std::size_t bytes) {
  void* block = failNext.exchange(false) ? nullptr : std::malloc(bytes == 0 ? 1 : bytes);
  if (block == nullptr) failAllocation(bytes);
  return block;
}

// aligned_alloc wants a size that is a multiple of the alignment.
void* allocateAlignedOrFail(std::size_t bytes, std::align_val_t alignment) {
  const auto align = static_cast<std::size_t>(alignment);
  const std::size_t rounded = ((bytes == 0 ? 1 : bytes) + align - 1) / align * align;
  void* block = nullptr;
  if (!failNext.exchange(false)) {
#if defined(_WIN32)
    block = _aligned_malloc(rounded, align);
#else
    block = std::aligned_alloc(align, rounded);
#endif
  }
  if (block == nullptr) failAllocation(bytes);
  return block;
}

void releaseAligned(void* block) {
#if defined(_WIN32)
  _aligned_free(block);
#else
  std::free(block);
#endif
}

}  // namespace

// The message goes as UTF-8 (a Text would be read as code page 936).
void failAllocation(std::size_t bytes) {
  if (reportingFailure) failWithoutMemory(bytes);
  reportingFailure = true;
  std::free(std::exchange(reserve, nullptr));
  const std::string message = allocationFailureText(bytes);
  fatalError(std::string_view(message));
}

std::string allocationFailureText(std::size_t bytes) {
  return "分配 " + std::to_string(bytes) + " 字节内存失败!";
}

Text allocationFailureMessage(std::size_t bytes) {
  return utf8ToCodePage936(allocationFailureText(bytes));
}

void failNextAllocationForTesting() { failNext.store(true); }

}  // namespace zendrel

// The replaceable global allocation functions.
void* operator new(std::size_t bytes) { return zendrel::allocateOrFail(bytes); }
void* operator new[](std::size_t bytes) { return zendrel::allocateOrFail(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
  return zendrel::allocateOrFail(bytes);
}
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
  return zendrel::allocateOrFail(bytes);
}
void* operator new(std::size_t bytes, std::align_val_t alignment) {
  return zendrel::allocateAlignedOrFail(bytes, alignment);
}
void* operator new[](std::size_t bytes, std::align_val_t alignment) {
  return zendrel::allocateAlignedOrFail(bytes, alignment);
}
void* operator new(std::size_t bytes, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return zendrel::allocateAlignedOrFail(bytes, alignment);
}
void* operator new[](std::size_t bytes, std::align_val_t alignment,
                     const std::nothrow_t&) noexcept {
  return zendrel::allocateAlignedOrFail(bytes, alignment);
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { zendrel::releaseAligned(block); }
void operator delete[](void* block, std::align_val_t) noexcept { zendrel::releaseAligned(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
  zendrel::releaseAligned(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
  zendrel::releaseAligned(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  zendrel::releaseAligned(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  zendrel::releaseAligned(block);
}
