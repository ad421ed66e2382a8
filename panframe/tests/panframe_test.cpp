/*
 * Tests drive the exported C functions of the view region and read the results back through its
 * getters. The region is one process-wide object, so SetUp puts back the starting rectangle and
 * size before each test, and table-driven tests call SetUp again before each case. Expected values
 * come from the linear pixel map and from spherical distances worked out in the tests with the
 * same radius.
 */
#include "panframe/panframe.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Radius in metres used to work out the expected spherical distances.
constexpr double kEarthRadius = 6378137.0;
constexpr double kPi = 3.14159265359;

class Panframe : public ::testing::Test {
 protected:
  // The region as the library starts it: 126-144 E, 30-45 N on 640 x 480.
  void SetUp() override {
    SetGeoCoordPanframe(GeoRect{126.0, 45.0, 144.0, 30.0});
    SetDrawSizePanframe(640, 480);
  }
  static void ExpectRect(double west, double north, double east, double south) {
    const GeoRect r = GetGeoCoordPanframe();
    EXPECT_DOUBLE_EQ(r.west, west);
    EXPECT_DOUBLE_EQ(r.north, north);
    EXPECT_DOUBLE_EQ(r.east, east);
    EXPECT_DOUBLE_EQ(r.south, south);
  }
};

TEST_F(Panframe, ConvertsBetweenDegreesAndPixelsLinearlyAndUnclipped) {
  struct Case {
    double lat, lon, x, y;
  } cases[] = {
      {45.0, 126.0, 0.0, 0.0},     {30.0, 144.0, 640.0, 480.0},
      {37.5, 135.0, 320.0, 240.0}, {50.0, 120.0, -213.33333333333334, -160.0},
      {25.0, 153.0, 960.0, 640.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lat << "," << c.lon);
    double x = -1, y = -1;
    Geocoord2PixelPanframe(c.lat, c.lon, &x, &y);
    EXPECT_NEAR(x, c.x, 1e-9);
    EXPECT_NEAR(y, c.y, 1e-9);
  }
  double lat = 0, lon = 0;
  Pixel2GeocoordPanframe(320, 240, &lat, &lon);
  EXPECT_DOUBLE_EQ(lat, 37.5);
  EXPECT_DOUBLE_EQ(lon, 135.0);
  // Pixel (-64, 960) gives latitude 45 - 2 x 15 = 15 and longitude 126 - 0.1 x 18 = 124.2.
  Pixel2GeocoordPanframe(-64, 960, &lat, &lon);
  EXPECT_DOUBLE_EQ(lat, 15.0);
  EXPECT_DOUBLE_EQ(lon, 124.2);
}

TEST_F(Panframe, MeasuresEdgesOnTheSphere) {
  const double fifteenDegrees = 15.0 * kPi / 180.0 * kEarthRadius;
  EXPECT_NEAR(VerticalDistancePanframe(), fifteenDegrees, 0.01);
  const double middle = 37.5 * kPi / 180.0;
  // Expected width: the central angle from the spherical law of cosines at latitude 37.5 across 18
  // degrees of longitude, times the radius.
  const double across =
      std::acos(std::sin(middle) * std::sin(middle) +
                std::cos(middle) * std::cos(middle) * std::cos(18.0 * kPi / 180.0)) *
      kEarthRadius;
  EXPECT_NEAR(HorizontalDistancePanframe(), across, 0.01);
  EXPECT_EQ(Meter2PixelPanframe(0.0), 0);
  // The full vertical distance maps to the full 480-pixel height.
  EXPECT_EQ(Meter2PixelPanframe(VerticalDistancePanframe()), 480);
  EXPECT_EQ(Meter2PixelPanframe(VerticalDistancePanframe() / 960.0), 1);  // 0.5 rounds up
}

TEST_F(Panframe, MovesZoomsGrowsAndExpands) {
  struct Case {
    const char* what;
    void (*apply)();
    double west, north, east, south;
  } cases[] = {
      {"zoom in 2", [] { ZoomPanframe(2.0); }, 130.5, 41.25, 139.5, 33.75},
      {"zoom out 0.5", [] { ZoomPanframe(0.5); }, 117.0, 52.5, 153.0, 22.5},
      {"grow 1", [] { GrowPanframe(1.0); }, 117.0, 52.5, 153.0, 22.5},
      {"grow -0.5", [] { GrowPanframe(-0.5); }, 130.5, 41.25, 139.5, 33.75},
      {"expand to 1280 x 480", [] { ExpandRectPanframe(1280, 480); }, 126.0, 45.0, 162.0, 30.0},
      {"expand to 320 x 960", [] { ExpandRectPanframe(320, 960); }, 126.0, 45.0, 135.0, 15.0},
      {"shift", [] { ShiftPanframe(1.0, -2.0); }, 124.0, 46.0, 142.0, 31.0},
      {"centre", [] { SetCenterPanframe(0.0, 10.0); }, 1.0, 7.5, 19.0, -7.5},
      {"zoom 0 ignored", [] { ZoomPanframe(0.0); }, 126.0, 45.0, 144.0, 30.0},
      {"zoom -2 ignored", [] { ZoomPanframe(-2.0); }, 126.0, 45.0, 144.0, 30.0},
      {"zoom NaN ignored", [] { ZoomPanframe(std::nan("")); }, 126.0, 45.0, 144.0, 30.0},
      {"NaN rectangle ignored",
       [] {
         SetGeoCoordPanframe(GeoRect{std::nan(""), 1.0, 2.0, 0.0});
       },
       126.0, 45.0, 144.0, 30.0},
      {"overflowing growth ignored", [] { GrowPanframe(1e308); }, 126.0, 45.0, 144.0, 30.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Resets the shared region, since each apply changes it for the next case.
    SetUp();
    c.apply();
    ExpectRect(c.west, c.north, c.east, c.south);
  }
}

TEST_F(Panframe, ExpandKeepsDegreesPerPixelAndStoresNewSize) {
  ExpandRectPanframe(1280, 240);
  int32_t w = 0, h = 0;
  GetDrawSizePanframe(&w, &h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 240);
  double x, y;
  // The degrees per pixel are kept, so the old corner still lands at pixel 640, 480.
  Geocoord2PixelPanframe(30.0, 144.0, &x, &y);  // the old bottom-right corner
  EXPECT_DOUBLE_EQ(x, 640.0);
  EXPECT_DOUBLE_EQ(y, 480.0);
}

TEST_F(Panframe, CentreRoundTripsAndKeepsSpans) {
  SetCenterPanframe(47.0, 11.1);
  double lat = 0, lon = 0;
  GetCenterPanframe(&lat, &lon);
  EXPECT_DOUBLE_EQ(lat, 47.0);
  EXPECT_DOUBLE_EQ(lon, 11.1);
  const GeoRect r = GetGeoCoordPanframe();
  EXPECT_DOUBLE_EQ(r.east - r.west, 18.0);
  EXPECT_DOUBLE_EQ(r.north - r.south, 15.0);
}

TEST_F(Panframe, FitEqualisesGroundScaleByGrowingOneSpan) {
  // A map-sized region, where the ground is close to linear in degrees.
  SetGeoCoordPanframe(GeoRect{10.70, 47.20, 11.45, 46.80});
  FitPanframe();
  const GeoRect r = GetGeoCoordPanframe();
  const bool lonGrown = r.east - r.west > 0.75 + 1e-12;
  const bool latGrown = r.north - r.south > 0.4 + 1e-12;
  // Exactly one of the two spans grows.
  EXPECT_NE(lonGrown, latGrown);
  EXPECT_NEAR((640 / HorizontalDistancePanframe()) / (480 / VerticalDistancePanframe()), 1.0, 1e-5);
  const GeoRect fitted = GetGeoCoordPanframe();
  // A second fit finds a ratio close to 1 and may change the spans only by rounding.
  FitPanframe();  // already to scale: unchanged but for rounding
  const GeoRect again = GetGeoCoordPanframe();
  EXPECT_NEAR(again.east - again.west, fitted.east - fitted.west, 1e-6);
  EXPECT_NEAR(again.north - again.south, fitted.north - fitted.south, 1e-6);
}

TEST_F(Panframe, DegenerateSizesAndSpansGiveZeroNotInfinity) {
  SetDrawSizePanframe(0, 0);
  double lat = 7, lon = 7;
  Pixel2GeocoordPanframe(10, 10, &lat, &lon);
  EXPECT_EQ(lat, 0.0);
  EXPECT_EQ(lon, 0.0);
  FitPanframe();
  // With the old size 0 neither edge moves, but 100 x 100 is stored as the new size.
  ExpandRectPanframe(100, 100);
  ExpectRect(126.0, 45.0, 144.0, 30.0);
  SetGeoCoordPanframe(GeoRect{10.0, 5.0, 10.0, 5.0});
  double x = 7, y = 7;
  Geocoord2PixelPanframe(6.0, 11.0, &x, &y);
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(y, 0.0);
  // Zooming a zero span moves each edge by (0 / 2 - 0) / 2 = 0.
  ZoomPanframe(2.0);
  ExpectRect(10.0, 5.0, 10.0, 5.0);
}

}  // namespace
