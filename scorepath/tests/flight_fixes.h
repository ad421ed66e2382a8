// Small flights for the exports' tests: a triangle flown around a centre,
// placed anywhere on the globe.
#ifndef SCOREPATH_TESTS_FLIGHT_FIXES_H
#define SCOREPATH_TESTS_FLIGHT_FIXES_H

#include <cmath>
#include <numbers>
#include <vector>

#include "scorepath/scorepath.h"

namespace scorepath::test {

// A closed triangle of about 30 km a side around (lat, lon), a fix a
// minute, flown `laps` times round.
inline std::vector<ScorepathFix> TriangleFlight(double lat, double lon, int laps = 1) {
  std::vector<ScorepathFix> fixes;
  const double corners[4][2] = {{0.15, 0.0}, {-0.08, 0.2}, {-0.08, -0.2}, {0.15, 0.0}};
  int64_t time = 1'600'000'000;
  for (int lap = 0; lap < laps; ++lap) {
    for (int leg = 0; leg < 3; ++leg) {
      for (int step = 0; step < 10; ++step) {
        const double f = step / 10.0;
        double fixLon = lon + corners[leg][1] + f * (corners[leg + 1][1] - corners[leg][1]);
        if (fixLon > 180.0) fixLon -= 360.0;
        if (fixLon < -180.0) fixLon += 360.0;
        fixes.push_back({time, lat + corners[leg][0] + f * (corners[leg + 1][0] - corners[leg][0]),
                         fixLon, 1, 0});
        time += 60;
      }
    }
  }
  fixes.push_back({time, lat + corners[0][0], lon, 1, 0});
  return fixes;
}

inline ScorepathResult Scored(const std::vector<ScorepathFix>& fixes, int32_t rules,
                              int32_t* done = nullptr) {
  const ScorepathOptions options{rules, SCOREPATH_FCC, 0.0};
  ScorepathResult result{};
  const int32_t code =
      ScoreFlight_TVSP(fixes.data(), static_cast<int32_t>(fixes.size()), &options, &result);
  if (done) *done = code;
  return result;
}

}  // namespace scorepath::test

#endif
