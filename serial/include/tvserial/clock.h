// The clock a serial port waits by: a millisecond tick and a sleep. The
// monotonic clock in production; tests put a virtual clock in its place, so
// that a 2-second timeout costs no real time.
#ifndef TVSERIAL_CLOCK_H
#define TVSERIAL_CLOCK_H

#include <cstdint>

namespace tvserial {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary start; wraps around after 2^32 ms, so
  // callers compare ticks by their unsigned difference.
  virtual uint32_t NowMs() = 0;
  virtual void SleepMs(uint32_t ms) = 0;
};

// The process's monotonic clock (CLOCK_MONOTONIC and nanosleep).
Clock& MonotonicClock();

}  // namespace tvserial

#endif
