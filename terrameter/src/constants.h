// The library's own constants: every angle step uses pi = 3.14159265359, the
// value the system has always computed with, so results stay the same.
#ifndef TERRAMETER_CONSTANTS_H
#define TERRAMETER_CONSTANTS_H

#include <limits>

namespace terrameter {

// 180 / 3.14159265359.
constexpr double kRadToDeg = 57.29577951307855;
// 3.14159265359 / 180.
constexpr double kDegToRad = 0.017453292519944444;
// 2 x 3.14159265359.
constexpr double kFullTurn = 6.28318530718;
// WGS 84 equatorial radius; the sphere has no flattening.
constexpr double kEarthRadius = 6378137.0;
// Two latitudes or longitudes closer than this (radians) count as equal.
constexpr double kSameAngle = 1e-9;
// Guards divisions by lengths that vanish.
constexpr double kTiny = 1e-300;

// Result of an export that could not compute its value.
constexpr double kNoResult = std::numeric_limits<double>::quiet_NaN();

// Cosine sums just outside [-1, 1] by rounding are clamped before arccos.
inline double ClampUnit(double c) {
  return c > 1.0 ? 1.0 : (c < -1.0 ? -1.0 : c);
}

}  // namespace terrameter

#endif
