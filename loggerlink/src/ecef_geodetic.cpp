#include "ecef_geodetic.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace tv::loggerlink {
namespace {

// The WGS 84 ellipsoid.
constexpr double kSemiMajorAxis = 6378137.0;                   // a, metres
constexpr double kSemiMinorAxis = 6356752.31424518;            // b, metres
constexpr double kFirstEccentricitySq = 0.006694379990141124;  // e²
constexpr double kOneMinusEccentricitySq = 1.0 - kFirstEccentricitySq;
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
  const double inverse = 1.0 / r;
  return {opposite * inverse, adjacent * inverse};
}

// atan2 in a few multiplications and two divisions, within 2 units in the
// last place of the library's: the ratio of the smaller to the larger
// coordinate is taken to the nearest of 17 points k/16 of [0, 1] whose
// arctangent is known, and the arctangent of the small rest follows from a
// short series. Decoding spends most of its time here.
constexpr int kAtanSteps = 16;
constexpr std::array<double, kAtanSteps + 1> kAtanOfStep{{
    0.0,                  // atan(0/16)
    0.06241880999595735,  // atan(1/16)
    0.12435499454676144,  // atan(2/16)
    0.18534794999569476,  // atan(3/16)
    0.24497866312686414,  // atan(4/16)
    0.3028848683749714,   // atan(5/16)
    0.35877067027057225,  // atan(6/16)
    0.4124104415973873,   // atan(7/16)
    0.4636476090008061,   // atan(8/16)
    0.5123894603107377,   // atan(9/16)
    0.5585993153435624,   // atan(10/16)
    0.6022873461349642,   // atan(11/16)
    0.6435011087932844,   // atan(12/16)
    0.6823165548747481,   // atan(13/16)
    0.7188299996216245,   // atan(14/16)
    0.7531512809621944,   // atan(15/16)
    0.7853981633974483,   // atan(16/16)
}};
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;

inline double Atan2(double y, double x) {
  const double ax = std::fabs(x), ay = std::fabs(y);
  const bool steep = ay > ax;
  const double num = steep ? ax : ay, den = steep ? ay : ax;
  if (den == 0.0) return std::atan2(y, x);  // the origin keeps the library's signed zeros
  const int k = static_cast<int>(num / den * kAtanSteps + 0.5);
  const double c = static_cast<double>(k) / kAtanSteps;
  // tan(a - b) = (tan a - tan b) / (1 + tan a tan b), |u| <= 1/32.
  const double u = (num - c * den) / (den + c * num);
  const double u2 = u * u;
  const double series =
      u + u * u2 * (-1.0 / 3 + u2 * (1.0 / 5 + u2 * (-1.0 / 7 + u2 * (1.0 / 9 - u2 / 11))));
  double angle = kAtanOfStep[static_cast<size_t>(k)] + series;
  if (steep) angle = kHalfPi - angle;
  if (x < 0.0) angle = kPi - angle;
  return std::copysign(angle, y);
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
  *latitude = Atan2(north, east) * kDegreesPerRadian;
  *longitude = Atan2(y, x) * kDegreesPerRadian;
  if (east == 0.0) {
    *height = std::fabs(zm) - kSemiMinorAxis;  // on the axis: the distance past the pole
    return;
  }
  // height = p / cos φ - N with N = a / √(1 - e² sin²φ), tan φ = north / east:
  // p / cos φ = p·r / east and N = a·r / √(east² + (1 - e²)·north²), where
  // r = √(north² + east²).
  const double r = std::sqrt(north * north + east * east);
  const double q = std::sqrt(east * east + kOneMinusEccentricitySq * north * north);
  *height = r * (p / east - kSemiMajorAxis / q);
}

}  // namespace tv::loggerlink
