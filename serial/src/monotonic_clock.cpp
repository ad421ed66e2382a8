// The production clock: CLOCK_MONOTONIC ticks and nanosleep.
#include <algorithm>
#include <cerrno>
#include <ctime>

#include "tv/platform.h"
#include "tvserial/clock.h"
#include "tvserial/serial_transport.h"

namespace tvserial {
namespace {

class Monotonic final : public Clock {
 public:
  uint32_t NowMs() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + ts.tv_nsec / 1000000;
    return static_cast<uint32_t>(ms);
  }
  // Sleeps in steps of at most kCancelCheckMs and stops early while a
  // cancel is requested.
  void SleepMs(uint32_t ms) override {
    while (ms > 0 && !PlatformCancelRequested()) {
      const uint32_t step = std::min(ms, kCancelCheckMs);
      timespec left{static_cast<time_t>(step / 1000), static_cast<long>(step % 1000) * 1000000L};
      while (nanosleep(&left, &left) != 0 && errno == EINTR) {
      }
      ms -= step;
    }
  }
};

}  // namespace

Clock& MonotonicClock() {
  static Monotonic clock;
  return clock;
}

}  // namespace tvserial
