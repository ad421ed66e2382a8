// Task geometry: the FAI sector axis and the cylinders' touching points.
#include <gtest/gtest.h>

#include <cmath>

#include "terrameter/terrameter.h"

namespace {

// P1 lies due east of the turnpoint and P3 north and a little west, so the axis pointing away from
// both legs comes out near 227, between west (180) and south (270).
TEST(FaiSectorTest, WorkedExamplePointsSouthWest) {
  EXPECT_NEAR(CalcFAISectorDirection(46.0, 8.5, 46.0, 8.0, 46.5, 7.9), 227.18, 0.01);
}

TEST(FaiSectorTest, AlwaysInOneTurn) {
  // Straight, reversed and folded-back legs, coinciding points and all three points equal; each
  // result must still come out within one turn.
  const double kTurns[][6] = {
      {46.0, 8.5, 46.0, 8.0, 46.5, 7.9}, {46.0, 7.0, 46.0, 8.0, 46.0, 9.0},
      {46.0, 8.0, 46.0, 8.0, 46.0, 9.0}, {46.0, 9.0, 46.0, 8.0, 46.0, 9.0},
      {45.0, 8.0, 46.0, 8.0, 47.0, 8.0}, {47.0, 8.0, 46.0, 8.0, 45.0, 8.0},
      {46.1, 7.9, 46.0, 8.0, 45.9, 7.9}, {46.0, 8.0, 46.0, 8.0, 46.0, 8.0},
  };
  for (const auto& t : kTurns) {
    SCOPED_TRACE(testing::Message() << t[0] << "," << t[1] << " " << t[4] << "," << t[5]);
    double r = CalcFAISectorDirection(t[0], t[1], t[2], t[3], t[4], t[5]);
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 360.0);
  }
}

// One row per call of CalcCylinderTangency: its inputs, the expected return and the expected
// point.
struct TouchCase {
  const char* name;
  double lat1, lon1, r1, lat2, lon2, r2, lat3, lon3, r3;
  int16_t mode;
  double result, tolerance;  // tolerance < 0: result must be exact
  double lat, lon;           // expected point
  double point_tolerance;    // degrees
};

const TouchCase kTouches[] = {
    {"centres on one parallel: P2 itself", 46.0, 7.0, 100, 46.0, 8.0, 400, 46.0, 9.0, 100, 1, 0.0,
     -1, 46.0, 8.0, 0.0},
    {"line misses the cylinder", 46.0, 7.0, 100, 46.0, 8.0, 400, 46.5, 8.5, 100, 1, 32372.0, 1.0,
     46.00316, 7.99726, 0.0003},
    {"P2 = P3: middle cylinder facing P1", 45.0, 8.0, 100, 46.0, 8.0, 400, 46.0, 8.0, 100, 1, 0.0,
     -1, 45.9964, 8.0, 0.00005},
    {"P1 = P2: first cylinder facing P3", 46.0, 8.0, 1000, 46.0, 8.0, 400, 46.0, 9.0, 100, 1, 0.0,
     -1, 46.0, 8.0129, 0.0002},
    {"mode 0 is first cylinder", 46.0, 7.0, 1000, 46.0, 8.0, 400, 46.0, 9.0, 100, 0, 0.0, -1, 46.0,
     7.0129, 0.0002},
    {"mode 2 is last cylinder", 46.0, 7.0, 1000, 46.0, 8.0, 400, 46.0, 9.0, 2000, 2, 0.0, -1, 46.0,
     8.9742, 0.0003},
};

TEST(CylinderTest, TouchingPoints) {
  for (const TouchCase& c : kTouches) {
    SCOPED_TRACE(c.name);
    double lat = 0, lon = 0;
    double d = CalcCylinderTangency(c.lat1, c.lon1, c.r1, c.lat2, c.lon2, c.r2, c.lat3, c.lon3,
                                    c.r3, c.mode, &lat, &lon);
    if (c.tolerance < 0) {
      EXPECT_EQ(d, c.result);
    } else {
      EXPECT_NEAR(d, c.result, c.tolerance);
    }
    EXPECT_NEAR(lat, c.lat, c.point_tolerance);
    EXPECT_NEAR(lon, c.lon, c.point_tolerance);
  }
}

TEST(CylinderTest, MissedLineGivesPointAtTheRadiusInsideTheTurn) {
  double lat = 0, lon = 0;
  CalcCylinderTangency(46.0, 7.0, 100, 46.0, 8.0, 400, 46.5, 8.5, 100, 1, &lat, &lon);
  EXPECT_NEAR(CalcDistance(46.0, 8.0, lat, lon, 0.0), 400.0, 1.0);
  // Inside the turn: towards both legs (west and north-east), so north-west-ish.
  EXPECT_GT(lat, 46.0);
  EXPECT_LT(lon, 8.0);
}

// Only modes 0 and 2 and mode 1's coinciding centres have their own branches, so any other value
// must match mode 1 bit for bit.
TEST(CylinderTest, OtherModesAreModeOneWithoutItsSpecialCases) {
  const int16_t kModes[] = {3, -1, 100};
  for (int16_t mode : kModes) {
    SCOPED_TRACE(mode);
    double lat1 = 0, lon1 = 0, lat = 0, lon = 0;
    double d1 = CalcCylinderTangency(46, 7, 100, 46, 8, 400, 46.5, 8.5, 100, 1, &lat1, &lon1);
    EXPECT_EQ(CalcCylinderTangency(46, 7, 100, 46, 8, 400, 46.5, 8.5, 100, mode, &lat, &lon), d1);
    EXPECT_EQ(lat, lat1);
    EXPECT_EQ(lon, lon1);
    // P1 = P2 takes no special path outside mode 1: the point stays on the
    // middle cylinder instead of the first one's 1000 m circle.
    CalcCylinderTangency(46, 8, 1000, 46, 8, 400, 46, 9, 100, mode, &lat, &lon);
    // 401 leaves a metre for rounding beyond the 400 m radius.
    EXPECT_LE(CalcDistance(46, 8, lat, lon, 0.0), 401.0);
  }
}

TEST(CylinderTest, ZeroRadiusGivesTheCentreNotNaN) {
  double lat = 0, lon = 0;
  // A zero radius makes the 0 m step return the centre, and the latitude rescale finds no length
  // and keeps the centre's latitude, so mode 0 gives P1 exactly.
  CalcCylinderTangency(46.0, 7.0, 0.0, 46.0, 8.0, 400, 46.5, 8.5, 0.0, 0, &lat, &lon);
  EXPECT_EQ(lat, 46.0);
  EXPECT_EQ(lon, 7.0);
  // With r2 also zero the middle touching point is P2 itself.
  CalcCylinderTangency(46.0, 7.0, 0.0, 46.0, 8.0, 0.0, 46.5, 8.5, 0.0, 1, &lat, &lon);
  EXPECT_EQ(lat, 46.0);
  EXPECT_EQ(lon, 8.0);
}

}  // namespace
