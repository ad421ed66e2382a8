// Competition task geometry: the FAI sector axis and the shortest route's
// touching points on turnpoint cylinders.
#include <cmath>

#include "constants.h"
#include "terrameter/terrameter.h"
#include "tv/export_guard.h"

using namespace terrameter;

namespace {

struct Point {
  double lat;
  double lon;
};

// Scales the latitude offset of p from the centre c so that the turn made in
// longitude degrees lies r metres from c. north_lat is the latitude of the
// centre's east point turned by a quarter turn.
void RescaleLatitude(Point c, double r, double north_lat, Point& p) {
  double m = CalcDistance(c.lat, c.lon, north_lat, c.lon, 0.0);
  // A zero radius leaves the turned point on the centre's latitude.
  p.lat = std::fabs(m) < kTiny ? c.lat : c.lat + (p.lat - c.lat) * r / m;
}

// The point r metres from c in the direction of the mathematical angle a.
// Turned in the plane of longitude (x) and latitude (y), then rescaled; also
// gives the quarter-turned north point for callers that measure there.
Point TurnedBoundary(Point c, double r, double a, Point* north) {
  Point e{};
  CalcCoord_from_distance(c.lat, c.lon, 0.0, r, &e.lat, &e.lon);
  Point p{};
  rotate_deg(e.lon, e.lat, c.lon, c.lat, a, &p.lon, &p.lat);
  Point n{};
  rotate_deg(e.lon, e.lat, c.lon, c.lat, 90.0, &n.lon, &n.lat);
  RescaleLatitude(c, r, n.lat, p);
  if (north != nullptr) *north = n;
  return p;
}

// The point of the circle of radius r metres around c facing the target t.
Point Boundary(Point c, double r, Point t) {
  double b = CalcDirection(c.lat, c.lon, t.lat, t.lon);
  return TurnedBoundary(c, r, bearingDeg2descartesDeg(b), nullptr);
}

// Touching point of the middle cylinder; returns the distance d (metres) of
// its centre from the line p1-p3, measured along the bisector.
double MiddleTouch(Point p1, Point p2, double r2, Point p3, Point& out) {
  double h = CalcFAISectorDirection(p1.lat, p1.lon, p2.lat, p2.lon, p3.lat, p3.lon) - 180.0;
  if (h < 0.0) h += 360.0;
  Point n{};
  out = TurnedBoundary(p2, r2, h, &n);
  double p = dist_p2l(p2.lon, p2.lat, p1.lon, p1.lat, p3.lon, p3.lat);
  double t = deg2rad(h);
  double d = CalcDistance(n.lat, n.lon, n.lat + p * std::sin(t), n.lon + p * std::cos(t), 0.0);
  if (d >= r2) return d;
  // The line crosses the cylinder: at an open turn the route touches the
  // cylinder only as deep as the line lies.
  if (CalcAngle(p1.lon, p1.lat, p2.lon, p2.lat, p3.lon, p3.lat) > 90.0) {
    double f = d / r2;
    out.lat = p2.lat + f * (out.lat - p2.lat);
    out.lon = p2.lon + f * (out.lon - p2.lon);
  }
  return d;
}

}  // namespace

extern "C" {

double CalcFAISectorDirection(double lat1, double lon1, double lat2, double lon2, double lat3,
                              double lon3) {
  return tv::Guarded(kNoResult, [&] {
    double a = CalcAngle(lat1, lon1, lat2, lon2, lat3, lon3);
    double b23 = CalcDirection(lat2, lon2, lat3, lon3);
    double b21 = CalcDirection(lat2, lon2, lat1, lon1);
    double delta = b23 - b21;
    if (delta < 0.0) delta += 360.0;
    double s = delta > 180.0 ? -1.0 : 1.0;
    double r = 90.0 - (b23 - s * a / 2.0) - 180.0;
    if (!std::isfinite(r)) return r;
    // r lies in (-630, 90]: at most two whole turns bring it into [0, 360).
    while (r < 0.0) r += 360.0;
    while (r >= 360.0) r -= 360.0;
    return r;
  });
}

double CalcCylinderTangency(double lat1, double lon1, double r1, double lat2, double lon2,
                            double r2, double lat3, double lon3, double r3, int16_t mode,
                            double* olat, double* olon) {
  return tv::Guarded(kNoResult, [&] {
    Point p1{lat1, lon1}, p2{lat2, lon2}, p3{lat3, lon3};
    Point out{};
    double d = MiddleTouch(p1, p2, r2, p3, out);
    double result = d;
    if (mode == 0) {
      out = Boundary(p1, r1, out);
      result = 0.0;
    } else if (mode == 2) {
      out = Boundary(p3, r3, out);
      result = 0.0;
    } else if (mode == 1 && lat1 == lat2 && lon1 == lon2) {
      out = Boundary(p1, r1, p3);
      result = 0.0;
    } else if (mode == 1 && lat2 == lat3 && lon2 == lon3) {
      out = Boundary(p2, r2, p1);
      result = 0.0;
    }
    if (olat != nullptr) *olat = out.lat;
    if (olon != nullptr) *olon = out.lon;
    return result;
  });
}

}  // extern "C"
