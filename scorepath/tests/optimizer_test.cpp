// The search against every route of small tracks: whatever the shape of the
// track and whichever distance, the search's score is the best any route
// scores by the rules.
#include "optimizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "distance.h"
#include "rounding.h"
#include "rules.h"
#include "track.h"

namespace scorepath {
namespace {

// Every pair's rounded leg.
class Legs {
 public:
  Legs(const Track& t, int32_t distance) : n_(t.size()), km_(static_cast<size_t>(n_ * n_)) {
    for (int32_t i = 0; i < n_; ++i) {
      for (int32_t j = i; j < n_; ++j) {
        const double km = distance == SCOREPATH_FCC
                              ? FccKm(t.lat[i], t.lon[i], t.lat[j], t.lon[j])
                              : GeodesicKm(t.lat[i], t.lon[i], t.lat[j], t.lon[j]);
        km_[Index(i, j)] = km_[Index(j, i)] = Hundredths(km);
      }
    }
  }
  int64_t operator()(int32_t i, int32_t j) const { return km_[Index(i, j)]; }
  int32_t size() const { return n_; }

 private:
  size_t Index(int32_t i, int32_t j) const { return static_cast<size_t>(i * n_ + j); }
  int32_t n_;
  std::vector<int64_t> km_;
};

// The best free flight of every route: the best start..a..b before each b
// and the best b..c..finish after it.
template <class Leg>
int64_t BestFree(const Leg& leg, int32_t n) {
  std::vector<int64_t> start(n, 0), finish(n, 0), head(n, 0), tail(n, 0);
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = i + 1; j < n; ++j) {
      const int64_t km = leg(i, j);
      start[j] = std::max(start[j], km);
      finish[i] = std::max(finish[i], km);
    }
  }
  // The best first turnpoint before each fix and third after it, and what
  // they add.
  std::vector<int32_t> a(n), c(n);
  for (int32_t i = 0; i < n; ++i) {
    a[i] = c[i] = i;
    head[i] = start[i];
    tail[i] = finish[i];
  }
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = i + 1; j < n; ++j) {
      const int64_t km = leg(i, j);
      if (start[i] + km > head[j]) {
        head[j] = start[i] + km;
        a[j] = i;
      }
      if (km + finish[j] > tail[i]) {
        tail[i] = km + finish[j];
        c[i] = j;
      }
    }
  }
  int64_t best = -1;
  for (int32_t b = 0; b < n; ++b) {
    const int64_t legs[4] = {start[a[b]], leg(a[b], b), leg(b, c[b]), finish[c[b]]};
    best = std::max(best, ScoreFree(legs));
  }
  return best;
}

// The best triangle of every route, each closing the least leg between a
// fix up to the first turnpoint and one from the third on.
int64_t BestTriangle(const Legs& leg, const Rules& rules) {
  const int32_t n = leg.size();
  std::vector<int64_t> closing(static_cast<size_t>(n * n), 0);
  auto at = [&](int32_t a, int32_t c) -> int64_t& {
    return closing[static_cast<size_t>(a * n + c)];
  };
  for (int32_t a = 0; a < n; ++a) {
    for (int32_t c = n - 1; c >= a; --c) {
      int64_t least = leg(a, c);
      if (a > 0) least = std::min(least, at(a - 1, c));
      if (c < n - 1) least = std::min(least, at(a, c + 1));
      at(a, c) = least;
    }
  }
  int64_t best = -1;
  for (int32_t a = 0; a < n; ++a) {
    for (int32_t b = a; b < n; ++b) {
      for (int32_t c = b; c < n; ++c) {
        const int64_t legs[3] = {leg(a, b), leg(b, c), leg(a, c)};
        best = std::max(best, ScoreTriangle(rules, legs, at(a, c)).score);
      }
    }
  }
  return best;
}

int64_t BruteForce(const Track& t, const Rules& rules, int32_t distance) {
  const Legs leg(t, distance);
  return std::max(BestFree(leg, t.size()), BestTriangle(leg, rules));
}

void Add(Track* t, double lat, double lon) {
  t->lat.push_back(lat);
  t->lon.push_back(lon);
  t->input.push_back(t->size() - 1);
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
    Add(&t, lat, lon);
  }
  return t;
}

// Glides along a heading with small wobbles, broken by climbs that circle
// and drift: the long straight lines where many routes come close.
Track GlidesAndClimbs(std::mt19937* random, int32_t n) {
  std::normal_distribution<double> wobble(0.0, 0.0003);
  Track t;
  double lat = 46.0, lon = 7.0;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t phase = i % 40;
    if (phase < 25) {  // gliding
      lat += 0.004 + wobble(*random);
      lon += 0.006 + wobble(*random);
      Add(&t, lat, lon);
    } else {  // circling, about 150 m round
      const double angle = (phase - 25) * std::numbers::pi / 4.0;
      lat += 0.0002;  // drift
      Add(&t, lat + 0.0014 * std::sin(angle), lon + 0.002 * std::cos(angle));
    }
  }
  return t;
}

// Out along a line and back along it, a little to the side.
Track OutAndReturn(std::mt19937* random, int32_t n) {
  std::normal_distribution<double> wobble(0.0, 0.0005);
  Track t;
  for (int32_t i = 0; i < n; ++i) {
    const double along = i < n / 2 ? i : n - i;
    Add(&t, 44.5 + 0.01 * along + wobble(*random), 5.5 + 0.002 * along + 0.003 * (i >= n / 2));
  }
  return t;
}

// A long line over six degrees of latitude, where the FCC distance bends
// most from a metric.
Track LongLine(std::mt19937* random, int32_t n) {
  std::normal_distribution<double> wobble(0.0, 0.01);
  Track t;
  for (int32_t i = 0; i < n; ++i) {
    const double along = static_cast<double>(i) / (n - 1);
    Add(&t, 40.0 + 6.0 * along + wobble(*random), 2.0 + 8.0 * along + wobble(*random));
  }
  return t;
}

// A loop across the antimeridian, with fixes standing still on the ground
// at both ends.
Track AcrossTheAntimeridian(std::mt19937* random, int32_t n) {
  std::normal_distribution<double> wobble(0.0, 0.002);
  Track t;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t moving = std::clamp(i - 5, 0, n - 11);
    const double angle = 2.0 * std::numbers::pi * moving / (n - 11);
    const double still = (i < 5 || i >= n - 6) ? 0.0 : 1.0;
    Add(&t, -16.5 + 0.3 * std::sin(angle) + still * wobble(*random),
        179.8 + 0.4 * (1.0 - std::cos(angle)) + still * wobble(*random));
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
      EXPECT_EQ(found.best.score, BruteForce(t, *RulesOf(rules), SCOREPATH_FCC))
          << "round " << round;
    }
  }
}

TEST(OptimizerTest, FindsTheBestOfEveryRouteOnTracksOfEveryShape) {
  struct Shape {
    const char* what;
    Track (*make)(std::mt19937*, int32_t);
  };
  const Shape shapes[] = {
      {"glides and climbs", GlidesAndClimbs},
      {"out and return", OutAndReturn},
      {"a long line", LongLine},
      {"across the antimeridian", AcrossTheAntimeridian},
      {"a wide random walk", [](std::mt19937* r, int32_t n) { return RandomTrack(r, n, 0.3); }},
  };
  std::mt19937 random(3);
  for (const Shape& shape : shapes) {
    for (int32_t n : {23, 120}) {
      const Track t = shape.make(&random, n);
      for (int32_t distance : {SCOREPATH_FCC, SCOREPATH_GEODESIC}) {
        for (int32_t rules : {SCOREPATH_XCONTEST, SCOREPATH_FFVL}) {
          const int64_t best = BruteForce(t, *RulesOf(rules), distance);
          const Outcome found = Optimize(t, *RulesOf(rules), distance, 0.0);
          EXPECT_TRUE(found.optimal);
          EXPECT_EQ(found.best.score, best)
              << shape.what << ", " << n << " fixes, distance " << distance << ", rules " << rules;
          // With a triangle to beat from the start, the triangles are
          // searched first and the free flight only if its bounds by node
          // leave it a chance, whichever wins.
          Route triangle;
          triangle.type = SCOREPATH_FREE_TRIANGLE;
          triangle.score = 0;
          const int32_t points[SCOREPATH_ROUTE_POINTS] = {0, 0, n / 3, 2 * n / 3, n - 1};
          std::copy(points, points + SCOREPATH_ROUTE_POINTS, triangle.points);
          const Outcome from = OptimizeFrom(t, *RulesOf(rules), distance, 0.0, triangle);
          EXPECT_TRUE(from.optimal);
          EXPECT_EQ(from.best.score, best)
              << shape.what << ", " << n << " fixes, distance " << distance << ", rules " << rules;
        }
      }
    }
  }
}

// A long track is first solved thinned; the route found there must not
// keep the search of the whole track from its optimum. On a straight
// flight no triangle comes near the free distance.
TEST(OptimizerTest, FindsTheBestFreeFlightOfALongTrack) {
  std::mt19937 random(5);
  const Track t = GlidesAndClimbs(&random, 3400);
  const FccDistance distance(t);
  const int64_t best =
      BestFree([&](int32_t i, int32_t j) { return Hundredths(distance(i, j)); }, t.size());
  for (int32_t rules : {SCOREPATH_XCONTEST, SCOREPATH_FFVL}) {
    const Outcome found = Optimize(t, *RulesOf(rules), SCOREPATH_FCC, 0.0);
    EXPECT_TRUE(found.optimal);
    EXPECT_EQ(found.best.type, SCOREPATH_FREE_FLIGHT);
    EXPECT_EQ(found.best.score, best) << "rules " << rules;
  }
}

// Stopped early, the search keeps the best route it found and bounds what
// it left: the optimum lies between the two.
TEST(OptimizerTest, ATimeLimitEndsWithTheOptimumBetweenRouteAndBound) {
  std::mt19937 random(9);
  const Track t = GlidesAndClimbs(&random, 3100);
  for (int32_t distance : {SCOREPATH_FCC, SCOREPATH_GEODESIC}) {
    const Outcome optimum = Optimize(t, *RulesOf(SCOREPATH_XCONTEST), distance, 0.0);
    const Outcome found = Optimize(t, *RulesOf(SCOREPATH_XCONTEST), distance, 1e-9);
    EXPECT_FALSE(found.optimal);
    EXPECT_LE(found.best.score, optimum.best.score);
    EXPECT_GE(found.upperBound, optimum.best.score);
  }
}

}  // namespace
}  // namespace scorepath
