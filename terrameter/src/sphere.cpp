// Distance, direction and stepping on the sphere.
#include <cmath>

#include "constants.h"
#include "terrameter/terrameter.h"
#include "tv/export_guard.h"

using namespace terrameter;

extern "C" {

double dist2deg(double d, double r) {
  return tv::Guarded(kNoResult, [&] { return d / ((kEarthRadius - r) * kFullTurn) * 360.0; });
}

double CalcDistance(double lat1, double lon1, double lat2, double lon2, double r) {
  return tv::Guarded(kNoResult, [&] {
    double p1 = lat1 * kDegToRad, l1 = lon1 * kDegToRad;
    double p2 = lat2 * kDegToRad, l2 = lon2 * kDegToRad;
    double c = std::sin(p1) * std::sin(p2) + std::cos(p1) * std::cos(p2) * std::cos(l2 - l1);
    return (kEarthRadius - r) * std::acos(ClampUnit(c));
  });
}

double CalcDirection(double lat1, double lon1, double lat2, double lon2) {
  return tv::Guarded(kNoResult, [&] {
    double p1 = lat1 * kDegToRad, l1 = lon1 * kDegToRad;
    double p2 = lat2 * kDegToRad, l2 = lon2 * kDegToRad;
    // Same latitude first: such points are due east or west, equal points west.
    if (std::fabs(p1 - p2) < kSameAngle) return l2 > l1 ? 90.0 : 270.0;
    if (std::fabs(l2 - l1) < kSameAngle) return p2 > p1 ? 0.0 : 180.0;
    double dl = l2 - l1;
    double q = std::tan(p2) * std::cos(p1) / std::sin(dl) - std::sin(p1) / std::tan(dl);
    double b = 90.0 - rad2deg(std::atan(q));
    if (l2 < l1) b += 180.0;
    return b;
  });
}

void CalcCoord_from_distance(double lat, double lon, double a, double d, double* olat,
                             double* olon) {
  tv::Guarded([&] {
    double m1 = CalcDistance(lat, lon, lat + 0.01, lon, 0.0);  // metres per 0.01 deg north
    double m2 = CalcDistance(lat, lon, lat, lon + 0.01, 0.0);  // metres per 0.01 deg east
    double t = deg2rad(a);
    // At a pole a degree of longitude has no length: the longitude stays.
    if (olat != nullptr) *olat = m1 < kTiny ? lat : lat + d * std::sin(t) / m1 * 0.01;
    if (olon != nullptr) *olon = m2 < kTiny ? lon : lon + d * std::cos(t) / m2 * 0.01;
  });
}

}  // extern "C"
