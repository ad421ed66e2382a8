// The distances' bounds, which the search prunes with: no pair of fixes of
// two boxes lies outside them, and the bend of a leg around a pivot is no
// more than its stretch allows, wherever the fixes are on the globe.
#include "distance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "track.h"

namespace scorepath {
namespace {

// Where groups of fixes are drawn: the centre and the spread, degrees.
struct Place {
  const char* what;
  double lat, lon, spread;
};

const Place kPlaces[] = {
    {"a valley", 45.9, 6.8, 0.05},      {"a long flight", 44.0, 3.0, 3.0},
    {"the equator", 0.0, 30.0, 1.0},    {"the far south", -62.0, -60.0, 2.0},
    {"near the pole", 84.0, 20.0, 3.0}, {"the antimeridian", -17.0, 179.9, 0.5},
};

// Three groups of fixes drawn around a place: a track of them, and the
// ranges of each group.
struct Groups {
  Track track;
  int32_t first[3], last[3];
};

Groups Draw(std::mt19937* random, const Place& place, int32_t perGroup) {
  std::uniform_real_distribution<double> offset(-place.spread, place.spread);
  std::uniform_real_distribution<double> share(0.0, 0.2);
  Groups g;
  for (int32_t group = 0; group < 3; ++group) {
    // Each group is a small cluster somewhere within the spread.
    const double lat = place.lat + offset(*random), lon = place.lon + offset(*random);
    const double size = place.spread * share(*random);
    std::uniform_real_distribution<double> within(-size, size);
    g.first[group] = g.track.size();
    for (int32_t k = 0; k < perGroup; ++k) {
      g.track.lat.push_back(std::clamp(lat + within(*random), -90.0, 90.0));
      g.track.lon.push_back(lon + within(*random));  // continuous, may pass 180
      g.track.input.push_back(g.track.size() - 1);
    }
    g.last[group] = g.track.size() - 1;
  }
  return g;
}

template <class Distance>
typename Distance::Box BoxOf(const Distance& distance, const Groups& g, int32_t group) {
  typename Distance::Box box = distance.Of(g.first[group]);
  for (int32_t i = g.first[group] + 1; i <= g.last[group]; ++i) {
    box = Distance::Join(box, distance.Of(i));
  }
  return box;
}

template <class Distance>
void ExpectBoundsHold(const Place& place) {
  std::mt19937 random(11);
  for (int32_t round = 0; round < 40; ++round) {
    const Groups g = Draw(&random, place, 6);
    const Distance distance(g.track);
    const auto a = BoxOf(distance, g, 0), b = BoxOf(distance, g, 1), p = BoxOf(distance, g, 2);
    const Stretch stretch = distance.Via(a, p, b);
    const double upper = distance.Upper(a, b), lower = distance.Lower(a, b);
    for (int32_t i = g.first[0]; i <= g.last[0]; ++i) {
      for (int32_t j = g.first[1]; j <= g.last[1]; ++j) {
        const double d = distance(i, j);
        ASSERT_LE(d, upper) << place.what << " round " << round;
        ASSERT_GE(d, lower) << place.what << " round " << round;
        ASSERT_LE(d, distance.UpperOf(i, j)) << place.what;
        ASSERT_GE(d, distance.LowerOf(i, j)) << place.what;
        for (int32_t k = g.first[2]; k <= g.last[2]; ++k) {
          // Infinite factors claim nothing.
          ASSERT_LE(d, stretch.toPivot * distance(i, k) + stretch.fromPivot * distance(k, j))
              << place.what << " round " << round;
        }
      }
    }
  }
}

TEST(DistanceTest, FccBoundsHoldForEveryPairOfTheBoxes) {
  for (const Place& place : kPlaces) ExpectBoundsHold<FccDistance>(place);
}

TEST(DistanceTest, GeodesicBoundsHoldForEveryPairOfTheBoxes) {
  for (const Place& place : kPlaces) ExpectBoundsHold<GeodesicDistance>(place);
}

// The FCC distance is not a metric: over a few degrees of latitude a leg
// is longer than its two halves through a fix on the way, and only the
// stretch makes up for it.
TEST(DistanceTest, FccStretchCoversALegLongerThanItsHalves) {
  Track t;
  t.lat = {40.0, 42.0, 44.0};
  t.lon = {5.0, 8.0, 11.0};
  t.input = {0, 1, 2};
  const FccDistance distance(t);
  const double direct = distance(0, 2), halves = distance(0, 1) + distance(1, 2);
  ASSERT_GT(direct, halves + 0.03);
  const Stretch stretch = distance.Via(distance.Of(0), distance.Of(1), distance.Of(2));
  EXPECT_LE(direct, stretch.toPivot * distance(0, 1) + stretch.fromPivot * distance(1, 2));
}

// The geodesic's bound from above stays close enough to prune with, from a
// metre to the longest legs; the chord below it is off by about
// chord³ / 24R², which only the short closing distances lean on.
TEST(DistanceTest, GeodesicChordBoundsStayClose) {
  struct Case {
    double lat1, lon1, lat2, lon2;
    double aboveKm, belowKm;  // the most each bound may be off
  };
  const Case cases[] = {
      {45.0, 6.0, 45.00001, 6.00001, 1e-7, 1e-7},  // about a metre
      {45.0, 6.0, 45.3, 6.4, 1e-5, 2e-4},          // about 46 km
      {45.0, 6.0, 47.0, 9.0, 1e-3, 0.05},          // about 320 km
      {60.0, 0.0, 60.0, 20.0, 0.1, 2.0},           // about 1100 km east-west
      {-10.0, 170.0, -12.0, -175.0, 0.2, 6.0},     // about 1650 km over the antimeridian
  };
  for (const Case& c : cases) {
    Track t;
    t.lat = {c.lat1, c.lat2};
    t.lon = {c.lon1, c.lon2};
    t.input = {0, 1};
    const GeodesicDistance distance(t);
    const double exact = GeodesicKm(c.lat1, c.lon1, c.lat2, c.lon2);
    EXPECT_EQ(distance(0, 1), exact);
    EXPECT_LE(distance.UpperOf(0, 1) - exact, c.aboveKm) << exact;
    EXPECT_LE(exact - distance.LowerOf(0, 1), c.belowKm) << exact;
  }
}

}  // namespace
}  // namespace scorepath
