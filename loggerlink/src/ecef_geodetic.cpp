#include "ecef_geodetic.h"

#include <cmath>

namespace tv::loggerlink {
namespace {

// The WGS 84 ellipsoid.
constexpr double kSemiMajorAxis = 6378137.0;                   // a, metres
constexpr double kSemiMinorAxis = 6356752.31424518;            // b, metres
constexpr double kFirstEccentricitySq = 0.006694379990141124;  // e²
constexpr double kSecondEccentricitySqB = 42841.311513312336;  // e'² · b, metres
constexpr double kFirstEccentricitySqA = 42697.67270717874;    // e² · a, metres
// Degrees per radian, the logger's own value.
constexpr double kDegreesPerRadian = 57.29577951308232;

// Sine and cosine of the angle atan2(opposite, adjacent), without the angle.
struct SinCos {
  double sin, cos;
};
inline SinCos SinCosOf(double opposite, double adjacent) {
  const double r = std::sqrt(opposite * opposite + adjacent * adjacent);
  if (r == 0.0) return {0.0, 1.0};  // atan2(0, 0) is 0
  return {opposite / r, adjacent / r};
}

}  // namespace

void EcefToGeodetic(double x, double y, int32_t z, double* latitude, double* longitude,
                    double* height) {
  const double zm = z;
  const double p = std::sqrt(x * x + y * y);
  // Parametric latitude θ = atan2(z·a, p·b); only its sine and cosine are used.
  const SinCos theta = SinCosOf(zm * kSemiMajorAxis, p * kSemiMinorAxis);
  const double north = zm + kSecondEccentricitySqB * theta.sin * theta.sin * theta.sin;
  const double east = p - kFirstEccentricitySqA * theta.cos * theta.cos * theta.cos;
  const SinCos phi = SinCosOf(north, east);
  const double n = kSemiMajorAxis / std::sqrt(1.0 - kFirstEccentricitySq * phi.sin * phi.sin);
  *latitude = std::atan2(north, east) * kDegreesPerRadian;
  *longitude = std::atan2(y, x) * kDegreesPerRadian;
  // On the axis the height is the distance from the pole along it.
  *height = phi.cos != 0.0 ? p / phi.cos - n : std::fabs(zm) - kSemiMinorAxis;
}

}  // namespace tv::loggerlink
