// The flight the decoding benchmarks log: a glide at 12 m/s in a slow turn,
// one fix a second, sinking `sinkPerFix` metres a fix.
#ifndef BENCH_LOGGERLINK_GLIDE_FIXES_H
#define BENCH_LOGGERLINK_GLIDE_FIXES_H

#include <cmath>
#include <cstdint>
#include <vector>

#include "skytraq_sim/log_encode.h"

namespace bench_loggerlink {

inline std::vector<skytraq_sim::Fix> GlideFixes(int32_t n, double sinkPerFix) {
  constexpr double kMetresPerDegree = 111320.0;
  constexpr double kSpeed = 12.0;           // m/s
  constexpr double kLongitudeScale = 0.68;  // cos(47 degrees)
  std::vector<skytraq_sim::Fix> fixes;
  fixes.reserve(static_cast<size_t>(n));
  double lat = 47.0, lon = 11.0;
  for (int32_t i = 0; i < n; ++i) {
    const double heading = i * 0.001;
    lat += kSpeed * std::cos(heading) / kMetresPerDegree;
    lon += kSpeed * std::sin(heading) / (kMetresPerDegree * kLongitudeScale);
    fixes.push_back({lat, lon, 2000.0 - i * sinkPerFix, 1625300000 + i});
  }
  return fixes;
}

}  // namespace bench_loggerlink

#endif
