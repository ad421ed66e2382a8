// Angle units and conventions, and turning a point in the plane.
#include <cmath>

#include "constants.h"
#include "terrameter/terrameter.h"
#include "tv/export_guard.h"

using namespace terrameter;

extern "C" {

double rad2deg(double r) {
  return tv::Guarded(kNoResult, [&] { return r * kRadToDeg; });
}

double deg2rad(double d) {
  return tv::Guarded(kNoResult, [&] { return d * kDegToRad; });
}

// Adds at most one turn: bearing 180 gives -90, then 270; inputs from 0 to 450 land in [0, 360),
// and larger ones stay negative.
double bearingDeg2descartesDeg(double b) {
  return tv::Guarded(kNoResult, [&] {
    double a = 90.0 - b;
    if (a < 0.0) a += 360.0;
    return a;
  });
}

void rotate_deg(double x, double y, double cx, double cy, double angle, double* ox, double* oy) {
  tv::Guarded([&] {
    // Converted with the library's pi, so a quarter turn leaves a cosine slightly off zero.
    double t = deg2rad(angle);
    double dx = x - cx;
    double dy = y - cy;
    double ct = std::cos(t);
    double st = std::sin(t);
    // Either output may be null and is then skipped.
    if (ox != nullptr) *ox = cx + ct * dx - st * dy;
    if (oy != nullptr) *oy = cy + st * dx + ct * dy;
  });
}

}  // extern "C"
