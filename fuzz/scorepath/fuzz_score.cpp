// Arbitrary fix arrays for the scorer, with a short time limit: short
// flights, repeated times, equal positions, poles, the antimeridian, NaN.
// Every call ends, and a score comes with a route that justifies it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "scorepath/scorepath.h"

namespace {

constexpr double kTimeLimit = 0.05;  // seconds
// The geodesic is slow: its flights are kept short so each run stays quick.
constexpr size_t kMostGeodesicFixes = 300;

template <class T>
T Take(const uint8_t*& p, const uint8_t* end) {
  T value{};
  if (end - p >= static_cast<std::ptrdiff_t>(sizeof(T))) {
    std::memcpy(&value, p, sizeof(T));
    p += sizeof(T);
  } else {
    p = end;
  }
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* p = data;
  const uint8_t* end = data + size;
  const uint8_t mode = Take<uint8_t>(p, end);
  ScorepathOptions options{mode & 1, (mode >> 1) & 1, kTimeLimit};
  const bool raw = (mode & 4) != 0;  // positions as raw doubles, NaN and all
  std::vector<ScorepathFix> fixes;
  int64_t time = 0;
  while (p < end) {
    ScorepathFix fix{};
    time += Take<uint8_t>(p, end) % 4;  // repeats and steps
    fix.time = time;
    if (raw) {
      fix.latitude = Take<double>(p, end);
      fix.longitude = Take<double>(p, end);
    } else {
      // Whole globe in steps of about 100 m, poles and antimeridian included.
      fix.latitude = Take<int16_t>(p, end) * (90.0 / 32767.0);
      fix.longitude = Take<int16_t>(p, end) * (180.0 / 32767.0);
    }
    fix.valid = (Take<uint8_t>(p, end) & 7) != 0;
    fixes.push_back(fix);
  }
  if (options.distance == SCOREPATH_GEODESIC && fixes.size() > kMostGeodesicFixes) {
    fixes.resize(kMostGeodesicFixes);
  }
  ScorepathResult result;
  const int32_t done =
      ScoreFlight_TVSP(fixes.data(), static_cast<int32_t>(fixes.size()), &options, &result);
  if (done != SCOREPATH_OK) {
    if (done != SCOREPATH_BAD_FIX && done != SCOREPATH_TOO_FEW_FIXES) std::abort();
    return 0;
  }
  // The score is within its bound, the route in flight order and its legs
  // give the score.
  if (!(result.score <= result.upper_bound) || !(result.score >= 0)) std::abort();
  for (int32_t role = SCOREPATH_TP1; role < SCOREPATH_ROUTE_POINTS; ++role) {
    if (result.points[role].fix < result.points[role - 1].fix) std::abort();
  }
  double legs = 0.0;
  for (const ScorepathPoint& point : result.points) legs += point.leg_km;
  if (std::fabs(legs - result.distance_km) > 1e-6) std::abort();
  const double penalty = result.type == SCOREPATH_FREE_FLIGHT ? 0.0 : result.penalty_km;
  if (std::fabs((result.distance_km - penalty) * result.multiplier - result.score) > 0.0051) {
    std::abort();
  }
  return 0;
}
