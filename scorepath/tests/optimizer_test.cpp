// The search against every route of small tracks: whatever the shape of the
// track, the search's score is the best any route scores by the rules.
#include "optimizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "distance.h"
#include "rounding.h"
#include "rules.h"
#include "track.h"

namespace scorepath {
namespace {

int64_t Leg(const Track& t, int32_t i, int32_t j) {
  return Hundredths(FccKm(t.lat[i], t.lon[i], t.lat[j], t.lon[j]));
}

// The best route of every route there is.
int64_t BruteForce(const Track& t, const Rules& rules) {
  const int32_t n = t.size();
  int64_t best = -1;
  for (int32_t a = 0; a < n; ++a) {
    for (int32_t b = a; b < n; ++b) {
      for (int32_t c = b; c < n; ++c) {
        int64_t start = 0, finish = 0, closing = INT64_MAX;
        for (int32_t s = 0; s <= a; ++s) start = std::max(start, Leg(t, s, a));
        for (int32_t f = c; f < n; ++f) finish = std::max(finish, Leg(t, c, f));
        for (int32_t i = 0; i <= a; ++i) {
          for (int32_t j = c; j < n; ++j) closing = std::min(closing, Leg(t, i, j));
        }
        const int64_t free[4] = {start, Leg(t, a, b), Leg(t, b, c), finish};
        const int64_t triangle[3] = {Leg(t, a, b), Leg(t, b, c), Leg(t, a, c)};
        best = std::max({best, ScoreFree(free), ScoreTriangle(rules, triangle, closing).score});
      }
    }
  }
  return best;
}

// A random walk that wanders, loops back or circles, so that every type
// wins somewhere.
Track RandomTrack(std::mt19937* random, int32_t n, double spreadDeg) {
  std::uniform_real_distribution<double> step(-spreadDeg, spreadDeg);
  Track t;
  double lat = 45.0, lon = 6.0;
  for (int32_t i = 0; i < n; ++i) {
    lat += step(*random);
    lon += step(*random);
    t.lat.push_back(lat);
    t.lon.push_back(lon);
    t.input.push_back(i);
  }
  return t;
}

TEST(OptimizerTest, FindsTheBestOfEveryRouteOnRandomTracks) {
  std::mt19937 random(7);
  for (int32_t round = 0; round < 60; ++round) {
    const int32_t n = 5 + round % 30;
    const Track t = RandomTrack(&random, n, round % 3 == 0 ? 0.002 : 0.2);
    for (int32_t rules : {SCOREPATH_XCONTEST, SCOREPATH_FFVL}) {
      const Outcome found = Optimize(t, *RulesOf(rules), SCOREPATH_FCC, 0.0);
      EXPECT_TRUE(found.optimal);
      EXPECT_EQ(found.best.score, BruteForce(t, *RulesOf(rules))) << "round " << round;
    }
  }
}

}  // namespace
}  // namespace scorepath
