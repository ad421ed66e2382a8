// Sphere geodesy and plane helpers: worked values, the conventions' edge
// values, and bit-exact agreement with the formulas written out here.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "terrameter/terrameter.h"

namespace {

constexpr double kD2R = 0.017453292519944444;  // 3.14159265359 / 180
constexpr double kR2D = 57.29577951307855;     // 180 / 3.14159265359

struct Pair {
  double lat1, lon1, lat2, lon2;
};

const Pair kPairs[] = {
    {47.0, 11.0, 47.1, 11.2},    {46.0, 8.5, 46.0, 8.0},
    {-33.9, 18.4, 51.5, -0.12},  {0.0, 0.0, 0.0, 1.0},
    {10.0, 179.0, 11.0, -179.0}, {-89.5, 0.0, 89.5, 100.0},
    {46.9, 10.9, 47.1, 11.25},   {52.0, 13.4, 52.0000001, 13.4000001},
};

TEST(SphereTest, ConstantsAreTheLibrarysOwnPi) {
  EXPECT_EQ(rad2deg(1.0), 57.29577951307855);
  EXPECT_EQ(deg2rad(1.0), 0.017453292519944444);
  EXPECT_EQ(deg2rad(180.0), 180.0 * 0.017453292519944444);
  EXPECT_NE(deg2rad(180.0), 3.141592653589793);
  EXPECT_EQ(dist2deg(6378137.0 * 6.28318530718, 0.0), 360.0);
  EXPECT_EQ(dist2deg(1000.0, 137.0), 1000.0 / (6378000.0 * 6.28318530718) * 360.0);
}

TEST(SphereTest, DistanceEqualsTheLawOfCosinesToTheLastBit) {
  for (const Pair& p : kPairs) {
    SCOPED_TRACE(testing::Message() << p.lat1 << "," << p.lon1 << " " << p.lat2 << "," << p.lon2);
    double a = p.lat1 * kD2R, b = p.lat2 * kD2R, dl = p.lon2 * kD2R - p.lon1 * kD2R;
    double c = std::sin(a) * std::sin(b) + std::cos(a) * std::cos(b) * std::cos(dl);
    c = std::fmin(1.0, std::fmax(-1.0, c));
    EXPECT_EQ(CalcDistance(p.lat1, p.lon1, p.lat2, p.lon2, 0.0), 6378137.0 * std::acos(c));
    EXPECT_EQ(CalcDistance(p.lat1, p.lon1, p.lat2, p.lon2, 2000.0), 6376137.0 * std::acos(c));
  }
}

TEST(SphereTest, OneDegreeOfTheEquator) {
  EXPECT_NEAR(CalcDistance(0, 0, 0, 1, 0), 6378137.0 * kD2R, 1e-6);
  EXPECT_NEAR(CalcDistance(0, 0, 0, 1, 0), 111319.49, 0.005);
  EXPECT_NEAR(CalcDistance(0, 0, 1, 0, 0), 111319.49, 0.005);
}

TEST(SphereTest, DistanceOfAPointToItselfIsZeroNeverNaN) {
  const Pair kSelf[] = {{47.123456789, 11.987654321, 0, 0},
                        {-33.3333333, 151.1111111, 0, 0},
                        {-12.5, -179.9999, 0, 0},
                        {0.1, 0.2, 0, 0}};
  for (const Pair& p : kSelf) {
    SCOPED_TRACE(p.lat1);
    EXPECT_EQ(CalcDistance(p.lat1, p.lon1, p.lat1, p.lon1, 0.0), 0.0);
  }
}

TEST(SphereTest, DirectionEqualsTheFormulaToTheLastBit) {
  for (const Pair& p : kPairs) {
    SCOPED_TRACE(testing::Message() << p.lat1 << "," << p.lon1 << " " << p.lat2 << "," << p.lon2);
    double a = p.lat1 * kD2R, b = p.lat2 * kD2R, l1 = p.lon1 * kD2R, l2 = p.lon2 * kD2R;
    if (std::fabs(a - b) < 1e-9 || std::fabs(l2 - l1) < 1e-9) continue;
    double d = l2 - l1;
    double q = std::tan(b) * std::cos(a) / std::sin(d) - std::sin(a) / std::tan(d);
    double want = 90.0 - std::atan(q) * kR2D + (l2 < l1 ? 180.0 : 0.0);
    EXPECT_EQ(CalcDirection(p.lat1, p.lon1, p.lat2, p.lon2), want);
  }
}

TEST(SphereTest, Bearings) {
  struct Case {
    double lat1, lon1, lat2, lon2, bearing, tolerance;
  } const kCases[] = {
      {60.0, 10.0, 60.0 + 1e-8, 11.0, 90.0, 0.0},   // same latitude within 1e-9 rad: due east
      {60.0, 10.0, 60.0, 9.0, 270.0, 0.0},          // due west
      {47.0, 11.0, 47.0, 11.0, 270.0, 0.0},         // equal points
      {47.0, 11.0, 48.0, 11.0, 0.0, 0.0},           // one meridian: north
      {47.0, 11.0, 46.0, 11.0 + 1e-8, 180.0, 0.0},  // south
      {0.0, 0.0, 1.0, 1.0, 44.9956, 1e-4},
      {0.0, 0.0, -1.0, -1.0, 224.9956, 1e-4},
      {47.0, 11.0, 46.9, 11.1, 145.6446, 1e-4},
      {10.0, 179.0, 11.0, -179.0, 270.0, 90.0},  // across 180 deg: the west half
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.lat2 << "," << c.lon2);
    double b = CalcDirection(c.lat1, c.lon1, c.lat2, c.lon2);
    if (c.tolerance == 0.0) {
      EXPECT_EQ(b, c.bearing);
    } else {
      EXPECT_NEAR(b, c.bearing, c.tolerance);
    }
  }
}

TEST(AngleTest, BearingToMathematicalAngle) {
  const double kCases[][2] = {{90, 0}, {0, 90}, {180, 270}, {270, 180}, {360, 90}, {45, 45}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c[0]);
    EXPECT_EQ(bearingDeg2descartesDeg(c[0]), c[1]);
    EXPECT_EQ(bearingDeg2descartesDeg(bearingDeg2descartesDeg(c[0])), std::fmod(c[0], 360.0));
  }
}

TEST(AngleTest, RotateQuarterTurn) {
  double x = 9, y = 9;
  rotate_deg(1.0, 0.0, 0.0, 0.0, 90.0, &x, &y);
  EXPECT_NEAR(x, 0.0, 1e-11);
  EXPECT_NEAR(y, 1.0, 1e-15);
  rotate_deg(3.0, 2.0, 2.0, 2.0, 180.0, &x, &y);
  EXPECT_NEAR(x, 1.0, 1e-11);
  EXPECT_NEAR(y, 2.0, 1e-11);
}

TEST(PlaneTest, DistanceFromALine) {
  struct Case {
    double px, py, x1, y1, x2, y2, want;
  } const kCases[] = {
      {5, 7, 2, 0, 2, 10, 3},
      {-1, 7, 2, 0, 2, 10, 3},  // vertical line x = 2
      {4, 4, 1, 1, 3, 3, 0},    // on the line
      {0, 5, -3, 2, 8, 2, 3},   // horizontal
      {5, 7, 1, 1, 1, 1, 4},    // equal line points: |px - x1|
      {0, 0, -1, 0, 1, 2, std::sqrt(0.5)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.px << "," << c.py);
    EXPECT_NEAR(dist_p2l(c.px, c.py, c.x1, c.y1, c.x2, c.y2), c.want, 1e-12);
  }
}

TEST(PlaneTest, AngleAtTheMiddlePoint) {
  EXPECT_NEAR(CalcAngle(0, 0, 1, 1, 2, 2), 180.0, 1e-5);
  EXPECT_NEAR(CalcAngle(1, 0, 0, 0, 0, 1), 90.0, 1e-9);
  EXPECT_EQ(CalcAngle(0, 0, 1, 1, 1, 1), bearingDeg2descartesDeg(CalcDirection(0, 0, 1, 1)));
  // P1 = P2: the mathematical direction of the leg P2 to P3, (x, y) = (lat, lon).
  EXPECT_EQ(CalcAngle(47, 11, 47, 11, 47, 10), 180.0);
  EXPECT_EQ(CalcAngle(47, 11, 47, 11, 48, 11), 90.0);
}

TEST(StepTest, StepsAlongTheAxes) {
  double lat = 0, lon = 0;
  CalcCoord_from_distance(47.0, 11.0, 0.0, 1000.0, &lat, &lon);
  EXPECT_EQ(lat, 47.0);
  EXPECT_NEAR(CalcDistance(47.0, 11.0, lat, lon, 0.0), 1000.0, 0.01);
  CalcCoord_from_distance(47.0, 11.0, 90.0, 1000.0, &lat, &lon);
  EXPECT_NE(lon, 11.0);  // cos of 90 degrees with the library's pi is not 0
  EXPECT_NEAR(lon, 11.0, 1e-11);
  EXPECT_NEAR(lat, 47.0 + 1000.0 / CalcDistance(47, 11, 47.01, 11, 0) * 0.01, 1e-15);
}

TEST(EdgeTest, PolesAndNonFiniteStayBounded) {
  double lat = 0, lon = 0;
  CalcCoord_from_distance(90.0, 11.0, 0.0, 1000.0, &lat, &lon);
  EXPECT_TRUE(std::isfinite(lat));
  EXPECT_TRUE(std::isfinite(lon));
  EXPECT_FALSE(std::isnan(CalcDistance(90, 0, -90, 0, 0)));
  double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(CalcDistance(nan, 0, 0, 0, 0)));
  EXPECT_TRUE(std::isnan(CalcFAISectorDirection(nan, 0, 1, 1, 2, 2)));
  double inf = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(std::isinf(CalcFAISectorDirection(inf, 0, 1, 1, 2, 2)));
}

}  // namespace
