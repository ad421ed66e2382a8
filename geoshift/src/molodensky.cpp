#include "molodensky.h"

#include <cmath>

namespace geoshift {
namespace {

// WGS 84 semi-major axis a, metres.
constexpr double kSemiMajorAxis = 6378137.0;
// WGS 84 first eccentricity squared e^2.
constexpr double kEccentricitySq = 0.0066943799901413165;
// a (1 - e^2), metres: numerator of the meridian radius of curvature.
constexpr double kMeridianNumerator = 6335439.3272928195;
// e^2 / a, per metre.
constexpr double kEccentricitySqOverA = 1.0495823451489544e-9;
// b / a and a / b of WGS 84 (b the semi-minor axis).
constexpr double kBOverA = 0.9966471893352525;
constexpr double kAOverB = 1.0033640898209764;
// Degrees to radians and back, from pi = 3.14159265359 as everywhere in the
// engine (kept so that results match the other libraries to the bit).
constexpr double kDegToRad = 0.017453292519944444;
constexpr double kRadToDeg = 57.29577951307855;

// Below this ratio the arc tangent's series, cut after x^9/9, is exact to far
// under a unit in the last place (the first term left out is x^11/11 < 2^-73 x).
constexpr double kSeriesLimit = 1.0 / 128.0;

// Arc tangent of the ratios a datum shift makes: a few hundred metres over an
// earth radius, far below kSeriesLimit except next to the poles, where (as
// for anything else) the library's arc tangent is taken. Same results as
// std::atan to the last bit but for one in a million (one unit off).
double ShiftArcTangent(double x) {
  if (!(std::fabs(x) < kSeriesLimit)) return std::atan(x);
  const double x2 = x * x;
  return x + x * x2 * (-1.0 / 3.0 + x2 * (1.0 / 5.0 + x2 * (-1.0 / 7.0 + x2 * (1.0 / 9.0))));
}

}  // namespace

DatumShift Negated(const DatumShift& shift) {
  return {-shift.dA, -shift.dF, -shift.dX, -shift.dY, -shift.dZ};
}

GeoPosition Molodensky(const DatumShift& d, const GeoPosition& in) {
  const double phi = in.latitude * kDegToRad;
  const double lambda = in.longitude * kDegToRad;
  const double s = std::sin(phi);
  const double c = std::cos(phi);
  const double sl = std::sin(lambda);
  const double cl = std::cos(lambda);
  const double w = 1.0 - kEccentricitySq * s * s;
  const double rootW = std::sqrt(w);
  const double n = kSemiMajorAxis / rootW;            // prime vertical radius, m
  const double m = kMeridianNumerator / (w * rootW);  // meridian radius a(1-e^2)/W^1.5, m
  const double h = in.height;

  const double horizontal = cl * d.dX + sl * d.dY;
  const double latNum = s * horizontal - c * d.dZ - kEccentricitySqOverA * n * c * s * d.dA -
                        (n * kBOverA + m * kAOverB) * c * s * d.dF;
  GeoPosition out;
  out.latitude = in.latitude + kRadToDeg * ShiftArcTangent(latNum / (m + h));
  out.longitude =
      in.longitude + kRadToDeg * ShiftArcTangent((sl * d.dX - cl * d.dY) / ((n + h) * c));
  out.height =
      h + d.dA * kSemiMajorAxis / n - c * horizontal - s * d.dZ - n * (s * s) * d.dF * kBOverA;
  return out;
}

}  // namespace geoshift
