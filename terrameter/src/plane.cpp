// Plane geometry on raw coordinates: distance from a line, angle at a point.
#include <cmath>

#include "constants.h"
#include "terrameter/terrameter.h"
#include "tv/export_guard.h"

using namespace terrameter;

extern "C" {

double dist_p2l(double px, double py, double x1, double y1, double x2, double y2) {
  return tv::Guarded(kNoResult, [&] {
    // Vertical first, so that two equal line points measure along x.
    if (std::fabs(x2 - x1) < kTiny) return std::fabs(px - x1);
    if (std::fabs(y2 - y1) < kTiny) return std::fabs(py - y1);
    double num = (x2 - x1) * y1 - (y2 - y1) * x1 + (y2 - y1) * px + (x1 - x2) * py;
    return std::fabs(num) / std::sqrt((x1 - x2) * (x1 - x2) + (y2 - y1) * (y2 - y1));
  });
}

double CalcAngle(double x1, double y1, double x2, double y2, double x3, double y3) {
  return tv::Guarded(kNoResult, [&] {
    // Exact equality on purpose: a leg of zero length has no angle, only the
    // direction of the other leg.
    if (x1 == x2 && y1 == y2) return bearingDeg2descartesDeg(CalcDirection(x2, y2, x3, y3));
    if (x2 == x3 && y2 == y3) return bearingDeg2descartesDeg(CalcDirection(x1, y1, x2, y2));
    double ux = x1 - x2, uy = y1 - y2;
    double vx = x3 - x2, vy = y3 - y2;
    double t = std::sqrt(ux * ux + uy * uy) * std::sqrt(vx * vx + vy * vy);
    if (t < kTiny) return 0.0;
    return rad2deg(std::acos(ClampUnit((ux * vx + uy * vy) / t)));
  });
}

}  // extern "C"
