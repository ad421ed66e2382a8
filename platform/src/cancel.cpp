// The process's cancel request: one lock-free flag, so that a signal handler
// may set it while a device call waits on another thread or the same one.
#include <atomic>

#include "tv/export_guard.h"
#include "tv/platform.h"

namespace {
std::atomic<int32_t> cancelRequested{0};
static_assert(std::atomic<int32_t>::is_always_lock_free,
              "a signal handler may only touch a lock-free flag");
}  // namespace

extern "C" void PlatformRequestCancel(void) {
  tv::Guarded([] { cancelRequested.store(1, std::memory_order_relaxed); });
}

extern "C" int32_t PlatformCancelRequested(void) {
  return tv::Guarded(0, [] { return cancelRequested.load(std::memory_order_relaxed); });
}

extern "C" void PlatformClearCancel(void) {
  tv::Guarded([] { cancelRequested.store(0, std::memory_order_relaxed); });
}
