// Sphere geodesy and plane helpers: worked values computed outside the code,
// and the conventions' edge values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "terrameter/terrameter.h"

namespace {

// The worked values below were computed with mpmath at 50 significant digits
// by geodesy_values.py (beside this file) from the library's constants (pi =
// 3.14159265359) and the inputs as doubles; the script prints these rows.

// Degrees to radians with the library's pi.
constexpr double kD2R = 0.017453292519944444;

TEST(SphereTest, ConstantsAreTheLibrarysOwnPi) {
  EXPECT_EQ(rad2deg(1.0), 57.29577951307855);
  EXPECT_EQ(deg2rad(1.0), 0.017453292519944444);
  EXPECT_EQ(deg2rad(180.0), 180.0 * 0.017453292519944444);
  EXPECT_NE(deg2rad(180.0), 3.141592653589793);
  EXPECT_EQ(dist2deg(6378137.0 * 6.28318530718, 0.0), 360.0);
}

TEST(SphereTest, ArcOfADistance) {
  struct Case {
    double metres, reduction, degrees;
  } const kCases[] = {
      {1000.0, 137.0, 0.0089833458001063889739},
      {111319.49, 0.0, 0.99999999287383646525},
      {20037508.0, 0.0, 179.99999692065998703},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.metres);
    EXPECT_NEAR(dist2deg(c.metres, c.reduction), c.degrees, c.degrees * 1e-15);
  }
}

// Distances by the law of cosines. The tolerance of each case is what the
// cosine sum, held to a few units of its last place in doubles, leaves to
// arccos (eps / sin(arc)): wide for short and for nearly antipodal arcs,
// 4e-15 of the distance at least. Long arcs tell the library's pi from
// full pi (a difference of 6.6e-13 of the distance).
TEST(SphereTest, DistancesMatchWorkedValues) {
  struct Case {
    double lat1, lon1, lat2, lon2, reduction, metres, tolerance;
  } const kCases[] = {
      // Alpine valley, 19 km
      {47.0, 11.0, 47.1, 11.2, 0.0, 18815.964417556267933, 3.8e-06},
      // the same on a sphere 2 km smaller
      {47.0, 11.0, 47.1, 11.2, 2000.0, 18810.06427322962325, 3.8e-06},
      // along a parallel
      {46.0, 8.5, 46.0, 8.0, 0.0, 38664.44455320518116, 1.9e-06},
      // one degree of the equator
      {0.0, 0.0, 0.0, 1.0, 0.0, 111319.49079328089534, 6.5e-07},
      // across the 180th meridian
      {10.0, 179.0, 11.0, -179.0, 0.0, 245586.02378362154785, 2.9e-07},
      // Cape Town to London
      {-33.9, 18.4, 51.5, -0.12, 0.0, 9677739.1893989960635, 3.9e-08},
      // Tokyo to Buenos Aires
      {35.0, 139.0, -34.0, -58.0, 0.0, 18475827.171695255043, 7.4e-08},
      // pole to pole, not antipodal
      {-89.5, 0.0, 89.5, 100.0, 0.0, 19965954.086351577479, 1e-06},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.lat1 << "," << c.lon1 << " " << c.lat2 << "," << c.lon2);
    EXPECT_NEAR(CalcDistance(c.lat1, c.lon1, c.lat2, c.lon2, c.reduction), c.metres, c.tolerance);
  }
}

TEST(SphereTest, OneDegreeOfTheEquator) {
  EXPECT_NEAR(CalcDistance(0, 0, 0, 1, 0), 6378137.0 * kD2R, 1e-6);
  EXPECT_NEAR(CalcDistance(0, 0, 0, 1, 0), 111319.49, 0.005);
  EXPECT_NEAR(CalcDistance(0, 0, 1, 0, 0), 111319.49, 0.005);
}

TEST(SphereTest, DistanceOfAPointToItselfIsZeroNeverNaN) {
  const double kPoints[][2] = {
      {47.123456789, 11.987654321}, {-33.3333333, 151.1111111}, {-12.5, -179.9999}, {0.1, 0.2}};
  for (const auto& p : kPoints) {
    SCOPED_TRACE(p[0]);
    EXPECT_EQ(CalcDistance(p[0], p[1], p[0], p[1], 0.0), 0.0);
  }
}

TEST(SphereTest, DirectionsMatchWorkedValues) {
  struct Case {
    double lat1, lon1, lat2, lon2, bearing;
  } const kCases[] = {
      // north-east
      {0.0, 0.0, 1.0, 1.0, 44.995636455347812933},
      // south-west
      {0.0, 0.0, -1.0, -1.0, 224.99563645534781293},
      // north-east, mid latitudes
      {47.0, 11.0, 47.1, 11.2, 53.654624333440684459},
      // south-east
      {47.0, 11.0, 46.9, 11.1, 145.64458696552287779},
      // north-west
      {60.0, 10.0, 60.5, 9.0, 315.65088876036006966},
      // southern hemisphere
      {-45.0, 170.0, -44.0, 171.5, 47.461191711142766617},
      // Cape Town to London
      {-33.9, 18.4, 51.5, -0.12, 348.57904703177651629},
      // 2 degrees east across 180: the west half
      {10.0, 179.0, 11.0, -179.0, 242.8663588768084486},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.lat1 << "," << c.lon1 << " " << c.lat2 << "," << c.lon2);
    EXPECT_NEAR(CalcDirection(c.lat1, c.lon1, c.lat2, c.lon2), c.bearing, 1e-12);
  }
}

TEST(SphereTest, Bearings) {
  struct Case {
    double lat1, lon1, lat2, lon2, bearing;
  } const kCases[] = {
      {60.0, 10.0, 60.0 + 1e-8, 11.0, 90.0},   // same latitude within 1e-9 rad: due east
      {60.0, 10.0, 60.0, 9.0, 270.0},          // due west
      {47.0, 11.0, 47.0, 11.0, 270.0},         // equal points
      {47.0, 11.0, 48.0, 11.0, 0.0},           // one meridian: north
      {47.0, 11.0, 46.0, 11.0 + 1e-8, 180.0},  // south
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.lat2 << "," << c.lon2);
    EXPECT_EQ(CalcDirection(c.lat1, c.lon1, c.lat2, c.lon2), c.bearing);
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

TEST(AngleTest, RotationsMatchWorkedValues) {
  struct Case {
    double x, y, cx, cy, degrees, outX, outY;
  } const kCases[] = {
      {3.0, 1.0, 1.0, 2.0, 30.0, 3.2320508075688726791, 2.1339745962156382312},
      {-2.0, 5.0, 0.5, -0.5, 250.0, 6.5233597726365335835, -0.031879236324678228701},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.degrees);
    double x = 0, y = 0;
    rotate_deg(c.x, c.y, c.cx, c.cy, c.degrees, &x, &y);
    EXPECT_NEAR(x, c.outX, 1e-14);
    EXPECT_NEAR(y, c.outY, 1e-14);
  }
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

// Angles at the middle point; 45 degrees comes out 3e-12 short, the
// library's pi being longer than the true one.
TEST(PlaneTest, AnglesMatchWorkedValues) {
  struct Case {
    double x1, y1, x2, y2, x3, y3, degrees;
  } const kCases[] = {
      {1.0, 0.0, 0.0, 0.0, 1.0, 1.0, 44.999999999997038268},
      {2.0, 1.0, 0.0, 0.0, -1.0, 3.0, 81.869897645838632926},
      {0.0, 0.0, 1.0, 1.0, 3.0, 0.5, 120.96375653206556003},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.degrees);
    EXPECT_NEAR(CalcAngle(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3), c.degrees, 1e-13);
  }
}

// Flat-earth steps. The metres per 0.01 degree come from arcs of about a
// kilometre, whose cosine sums lose digits in doubles; the tolerance of each
// case carries that loss through the step.
TEST(StepTest, StepsMatchWorkedValues) {
  struct Case {
    double lat, lon, degrees, metres, outLat, outLon, tolerance;
  } const kCases[] = {
      {47.0, 11.0, 0.0, 1000.0, 47.0, 11.013171810041406368, 1.7e-09},
      {47.0, 11.0, 90.0, 1000.0, 47.008983152841196411, 10.999999999999998639, 5.2e-10},
      {47.0, 11.0, 30.0, 5000.0, 47.022457882102992367, 11.057035610548403234, 7.2e-09},
      {-33.9, 18.4, 225.0, 20000.0, -34.02704096580893506, 18.246940860827868952, 1.3e-08},
      {60.0, 10.0, 135.0, 1000.0, 60.006352048290444199, 9.987295903407015002, 3e-09},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.degrees << " " << c.metres);
    double lat = 0, lon = 0;
    CalcCoord_from_distance(c.lat, c.lon, c.degrees, c.metres, &lat, &lon);
    EXPECT_NEAR(lat, c.outLat, c.tolerance);
    EXPECT_NEAR(lon, c.outLon, c.tolerance);
  }
}

TEST(StepTest, StepsAlongTheAxes) {
  double lat = 0, lon = 0;
  CalcCoord_from_distance(47.0, 11.0, 0.0, 1000.0, &lat, &lon);
  EXPECT_EQ(lat, 47.0);
  EXPECT_NEAR(CalcDistance(47.0, 11.0, lat, lon, 0.0), 1000.0, 0.01);
  CalcCoord_from_distance(47.0, 11.0, 90.0, 1000.0, &lat, &lon);
  EXPECT_NE(lon, 11.0);  // cos of 90 degrees with the library's pi is not 0
  EXPECT_NEAR(lon, 11.0, 1e-11);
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
