/*
 * Tests EcefToGeodetic, which turns earth-centred x, y, z metres into latitude and longitude in
 * degrees and height in metres. One test pins exact results on the axes and at the poles. The
 * other sweeps a grid of latitudes, longitudes and heights, converts each to coordinates rounded
 * to whole metres as the log stores them, and requires the decoder to match Reference, a one-step
 * Bowring computation with library trigonometry. The tolerances are 1e-12 degrees and 1e-6 m.
 */
#include "ecef_geodetic.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using tv::loggerlink::EcefToGeodetic;

// Bowring's formula written out with the library's trigonometry, as the
// reference for the decoder's quicker arithmetic.
void Reference(double x, double y, double z, double* lat, double* lon, double* h) {
  // a and b are the equatorial and polar semi-axes in metres, and e2 is the squared eccentricity
  // used for the curvature radius n.
  const double a = 6378137.0, b = 6356752.31424518, e2 = 0.006694379990141124;
  const double p = std::sqrt(x * x + y * y);
  // theta is the first estimate, from p and z with z scaled by a/b. A single correction step then
  // gives phi, with no further iteration.
  const double theta = std::atan2(z * a, p * b);
  const double phi = std::atan2(z + 42841.311513312336 * std::pow(std::sin(theta), 3),
                                p - 42697.67270717874 * std::pow(std::cos(theta), 3));
  // n is a over the square root of one minus e2 times sin² of phi. The height is the distance
  // along the normal, p / cos(phi), minus n.
  const double n = a / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
  *lat = phi * 57.29577951308232;
  *lon = std::atan2(y, x) * 57.29577951308232;
  *h = p / std::cos(phi) - n;
}

TEST(EcefGeodetic, EdgePositions) {
  // z is an int32_t here, matching the whole-metre integer that the decoder takes for z.
  struct Case {
    double x, y;
    int32_t z;
    double lat, lon, height;
  };
  // On the pole cases the height is z minus b. For example, 6356752 − 6356752.31424518 =
  // −0.31424518, and 6356852 − 6356752.31424518 = 99.68575482 below the south pole.
  const Case cases[] = {
      {6378137, 0, 0, 0, 0, 0},
      {-6378137, 0, 0, 0, 180, 0},
      {0, 6378137, 0, 0, 90, 0},
      {0, -6378137, 0, 0, -90, 0},
      {0, 0, 6356752, 90, 0, -0.31424518},
      {0, 0, -6356852, -90, 0, 99.68575482},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z);
    double lat, lon, h;
    EcefToGeodetic(c.x, c.y, c.z, &lat, &lon, &h);
    EXPECT_NEAR(lat, c.lat, 1e-12);
    EXPECT_NEAR(lon, c.lon, 1e-12);
    EXPECT_NEAR(h, c.height, 1e-6);
  }
}

TEST(EcefGeodetic, AgreesWithTheFormulaEverywhere) {
  const double radiansPerDegree = 1 / 57.29577951308232;
  // Latitudes stay within ±89.5 degrees. The grid therefore never reaches a pole, where cos(phi)
  // in Reference would be zero.
  for (double lat = -89.5; lat <= 89.5; lat += 6.1) {
    for (double lon = -179.9; lon <= 180; lon += 11.3) {
      for (double height : {-400.0, 0.0, 2500.0, 40000.0}) {
        // A position on the grid in whole metres, as the log holds it.
        const double n =
            6378137.0 /
            std::sqrt(1 - 0.006694379990141124 * std::pow(std::sin(lat * radiansPerDegree), 2));
        // This is the standard geodetic-to-earth-centred conversion. x and y use n + height, z
        // uses n(1 − e2) + height, and all three are rounded to whole metres.
        const double x = std::round((n + height) * std::cos(lat * radiansPerDegree) *
                                    std::cos(lon * radiansPerDegree));
        const double y = std::round((n + height) * std::cos(lat * radiansPerDegree) *
                                    std::sin(lon * radiansPerDegree));
        const auto z = static_cast<int32_t>(std::round((n * (1 - 0.006694379990141124) + height) *
                                                       std::sin(lat * radiansPerDegree)));
        double got[3], want[3];
        EcefToGeodetic(x, y, z, &got[0], &got[1], &got[2]);
        Reference(x, y, z, &want[0], &want[1], &want[2]);
        SCOPED_TRACE(testing::Message() << lat << " " << lon << " " << height);
        EXPECT_NEAR(got[0], want[0], 1e-12);
        EXPECT_NEAR(got[1], want[1], 1e-12);
        EXPECT_NEAR(got[2], want[2], 1e-6);
      }
    }
  }
}

}  // namespace
