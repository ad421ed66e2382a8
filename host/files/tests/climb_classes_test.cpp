// Vertical speed along a track and its climb classes.
#include "host/files/climb_classes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using tavrel::ClimbClassOf;
using tavrel::FlightPoint;
using tavrel::VerticalSpeeds;

FlightPoint At(int32_t time, double altitude, int32_t segment = 1) {
  return {47.0, 11.0, altitude, time, segment};
}

TEST(ClimbClasses, SteadyClimbGivesItsRateToTheEnds) {
  std::vector<FlightPoint> s;
  for (int t = 0; t <= 60; t += 2) s.push_back(At(1000 + t, 500 + 1.5 * t));
  for (double v : VerticalSpeeds(s)) EXPECT_DOUBLE_EQ(v, 1.5);
}

TEST(ClimbClasses, WindowStaysWithinItsSegmentAndItsSeconds) {
  // Segment 1 climbs 1 m/s; segment 2, 100 m lower, sinks 2 m/s; a point
  // 60 s after the others takes its speed from its neighbour alone.
  std::vector<FlightPoint> s;
  for (int t = 0; t <= 10; ++t) s.push_back(At(t, 1000 + t, 1));
  for (int t = 11; t <= 20; ++t) s.push_back(At(t, 1000 - 2 * t, 2));
  s.push_back(At(80, 900, 2));
  const std::vector<double> v = VerticalSpeeds(s);
  for (int i = 0; i <= 10; ++i) EXPECT_DOUBLE_EQ(v[i], 1.0) << i;
  for (int i = 11; i <= 19; ++i) EXPECT_DOUBLE_EQ(v[i], -2.0) << i;
  EXPECT_DOUBLE_EQ(v[20], (900.0 - 970.0) / 65);  // from 5 s before it to its neighbour
  EXPECT_DOUBLE_EQ(v[21], (900.0 - 960.0) / 60);
  // Points at one time give no speed rather than a division by zero.
  EXPECT_EQ(VerticalSpeeds({At(5, 100), At(5, 200)}), (std::vector<double>{0.0, 0.0}));
}

TEST(ClimbClasses, SparseLoggingTakesTheNeighbours) {
  // Sinking 1 m/s logged every 6, 10 and 20 s: wider than the window.
  for (int every : {6, 10, 20}) {
    std::vector<FlightPoint> s;
    for (int t = 0; t <= 120; t += every) s.push_back(At(t, 2000 - t));
    for (double v : VerticalSpeeds(s)) EXPECT_DOUBLE_EQ(v, -1.0) << every;
  }
}

TEST(ClimbClasses, ClassBoundsBelongToTheClassAbove) {
  const struct {
    double speed;
    size_t klass;
  } cases[] = {{-10, 0}, {-3.01, 0}, {-3, 1}, {-1.01, 1}, {-1, 2}, {-0.01, 2},
               {0, 3},   {0.99, 3},  {1, 4},  {2.99, 4},  {3, 5},  {12, 5}};
  for (const auto& c : cases) EXPECT_EQ(ClimbClassOf(c.speed), c.klass) << c.speed;
}

}  // namespace
