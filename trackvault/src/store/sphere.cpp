/*
 * Great-circle geometry on the store's sphere: distance by the spherical law of cosines, and
 * initial bearing by a tangent formula. SphereLeg repeats both using the sines and cosines held in
 * two LegEnd values from MakeLegEnd, so a pass over a track takes them once per point. Its
 * expressions keep the same order as the separate functions so that the results match to the bit.
 */
#include "store/sphere.h"

#include <cmath>

namespace tv {
namespace {
// Positions closer than 0.001 arc second (1/3600000 degree) in both latitude
// and longitude are the same point.
constexpr double kSamePointDeg = 2.7777777777777776e-7;
// Latitudes or longitudes closer than this (radians) count as equal when
// taking a direction.
constexpr double kSameAngleRad = 1e-9;
}  // namespace

double SphereDistance(double lat1, double lon1, double lat2, double lon2, double h) {
  const double r = kEarthRadius - h;
  if (std::fabs(lat1 - lat2) < kSamePointDeg && std::fabs(lon1 - lon2) < kSamePointDeg) {
    return 0.0;
  }
  const double la1 = lat1 * kDegToRad, la2 = lat2 * kDegToRad;
  double c = std::cos((lon2 - lon1) * kDegToRad) * std::cos(la2) * std::cos(la1) +
             std::sin(la2) * std::sin(la1);
  // Rounding can push c just past 1 for points close together, and acos outside [-1, 1] gives NaN.
  if (c > 1.0) c = 1.0;
  if (c < -1.0) c = -1.0;
  return r * std::acos(c);
}

double SphereDirection(double lat1, double lon1, double lat2, double lon2) {
  const double la1 = lat1 * kDegToRad, lo1 = lon1 * kDegToRad;
  const double la2 = lat2 * kDegToRad, lo2 = lon2 * kDegToRad;
  // Equal latitudes give due east or due west without the formula; this branch also catches
  // identical points.
  if (std::fabs(la1 - la2) < kSameAngleRad) return lo2 > lo1 ? 90.0 : 270.0;
  const double delta = lo2 - lo1;
  if (std::fabs(delta) < kSameAngleRad) return la2 > la1 ? 0.0 : 180.0;
  const double x =
      std::tan(la2) * std::cos(la1) / std::sin(delta) - std::sin(la1) / std::tan(delta);
  // atan gives -90 to 90, so 90 minus it lies between 0 and 180, the eastward half; a target to
  // the west adds 180.
  double result = 90.0 - std::atan(x) * kRadToDeg;
  if (lo2 < lo1) result += 180.0;
  return result;
}

LegEnd MakeLegEnd(double lat, double lon) {
  const double latRad = lat * kDegToRad;
  return {lat, lon, latRad, lon * kDegToRad, std::sin(latRad), std::cos(latRad)};
}

void SphereLeg(const LegEnd& a, const LegEnd& b, double h, double* distance, double* direction) {
  if (std::fabs(a.lat - b.lat) < kSamePointDeg && std::fabs(a.lon - b.lon) < kSamePointDeg) {
    *distance = 0.0;
  } else {
    // The factors keep SphereDistance's order, since floating-point products taken in another
    // order can round differently and break the bit-for-bit match.
    double c = std::cos((b.lon - a.lon) * kDegToRad) * b.cosLat * a.cosLat + b.sinLat * a.sinLat;
    if (c > 1.0) c = 1.0;
    if (c < -1.0) c = -1.0;
    *distance = (kEarthRadius - h) * std::acos(c);
  }
  if (std::fabs(a.latRad - b.latRad) < kSameAngleRad) {
    *direction = b.lonRad > a.lonRad ? 90.0 : 270.0;
    return;
  }
  const double delta = b.lonRad - a.lonRad;
  if (std::fabs(delta) < kSameAngleRad) {
    *direction = b.latRad > a.latRad ? 0.0 : 180.0;
    return;
  }
  const double x = std::tan(b.latRad) * a.cosLat / std::sin(delta) - a.sinLat / std::tan(delta);
  *direction = 90.0 - std::atan(x) * kRadToDeg + (b.lonRad < a.lonRad ? 180.0 : 0.0);
}

}  // namespace tv
