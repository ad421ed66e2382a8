// The replaced allocation functions. A user-provided operator new in the
// program replaces the C++ library's for every shared object of the process,
// AddressSanitizer's included; malloc is wrapped only without it.
#include "tv/failing_allocator.h"

#include <cerrno>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TV_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

// Plain globals: the libraries are called from one thread, and the state
// must be usable before any constructor has run.
bool g_counting = false;
long g_count = 0;
long g_failAt = 0;
bool g_refused = false;

// Counts one allocation; true when it is the one to refuse.
bool Refuse() {
  if (!g_counting) return false;
  ++g_count;
  if (g_count != g_failAt) return false;
  g_refused = true;
  return true;
}

}  // namespace

#ifdef TV_ADDRESS_SANITIZER

namespace {
void* RawAllocate(std::size_t size) {
  return std::malloc(size);
}
}  // namespace

namespace tv::test {
bool CAllocationsCounted() {
  return false;
}
}  // namespace tv::test

#else

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);

void* malloc(std::size_t size) noexcept {
  if (Refuse()) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
  if (Refuse()) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) noexcept {
  if (Refuse()) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_realloc(block, size);
}
}  // extern "C"

namespace {
// Below the counted malloc, so that one operator new counts once.
void* RawAllocate(std::size_t size) {
  return __libc_malloc(size);
}
}  // namespace

namespace tv::test {
bool CAllocationsCounted() {
  return true;
}
}  // namespace tv::test

#endif

namespace {
void* Allocate(std::size_t size) {
  if (Refuse()) return nullptr;
  return RawAllocate(size == 0 ? 1 : size);
}
}  // namespace

void* operator new(std::size_t size) {
  void* p = Allocate(size);
  if (!p) throw std::bad_alloc();
  return p;
}
void* operator new[](std::size_t size) {
  void* p = Allocate(size);
  if (!p) throw std::bad_alloc();
  return p;
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace tv::test {

void StartCounting(long failAt) {
  g_count = 0;
  g_failAt = failAt;
  g_refused = false;
  g_counting = true;
}

long StopCounting() {
  g_counting = false;
  return g_count;
}

bool AllocationRefused() {
  return g_refused;
}

}  // namespace tv::test
