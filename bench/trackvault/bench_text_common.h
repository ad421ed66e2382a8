// A 360,000-point flight in the store for the text file benchmarks: ten
// hours at one fix a second, wandering around a start near Annecy.
#ifndef BENCH_TRACKVAULT_TEXT_COMMON_H
#define BENCH_TRACKVAULT_TEXT_COMMON_H

#include <cmath>
#include <cstdint>

#include "trackvault/trackvault.h"

namespace bench {

constexpr int32_t kBenchPoints = 360000;
constexpr int32_t kBenchStart = 1275707045;  // 2010-06-05 03:04:05 UTC

// Appends the flight as a new track of three segments; returns its index.
inline int32_t AddBenchFlight() {
  AddTrack_TVTK(1);
  const int32_t t = GetTrackCount_TVTK() - 1;
  AllocateTrackDataBuffer_TVTK(t, kBenchPoints);
  for (int32_t p = 0; p < kBenchPoints; ++p) {
    const double a = p * 0.001;
    const int16_t segment = static_cast<int16_t>(1 + p / (kBenchPoints / 3));
    SetTrackPosition_TVTK(t, p, segment, 45.9 + 0.2 * std::sin(a) + p * 1e-7,
                          6.1 + 0.3 * std::cos(a * 0.7), 1200.0 + 800.0 * std::sin(a * 0.05));
    SetTrackUnixUTC_TVTK(t, p, kBenchStart + p);
  }
  UpdateDistance_TVTK(t, 0.0);
  return t;
}

}  // namespace bench

#endif
