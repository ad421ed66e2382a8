// Terrameter: geometry on a spherical earth of radius 6378137 m and in the
// plane, and the geometry of competition tasks. Stateless; any thread.
//
// Positions are latitude, longitude in decimal degrees (north, east positive),
// always in that order. A bearing is degrees clockwise from north (90 = east);
// a mathematical angle is degrees counterclockwise from east (90 = north).
// Pi is 3.14159265359 throughout, as the system has always used it.
// No export lets an exception out; a result one could not compute would be
// not a number.
#ifndef TERRAMETER_TERRAMETER_H
#define TERRAMETER_TERRAMETER_H

#include <stdint.h>

#define TERRAMETER_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

// Angle r (radians) in degrees.
TERRAMETER_API double rad2deg(double r);
// Angle d (degrees) in radians.
TERRAMETER_API double deg2rad(double d);
// Turns (x, y) about (cx, cy) by angle degrees counterclockwise in an x-right,
// y-up plane; writes the turned point to *ox, *oy (units of the coordinates).
TERRAMETER_API void rotate_deg(double x, double y, double cx, double cy, double angle, double* ox,
                               double* oy);
// Plane distance of (px, py) from the straight line through (x1, y1) and
// (x2, y2), in the units of the coordinates; never negative.
TERRAMETER_API double dist_p2l(double px, double py, double x1, double y1, double x2, double y2);
// Arc in degrees of a great circle that d metres cover on the sphere of the
// earth radius less r metres.
TERRAMETER_API double dist2deg(double d, double r);
// Great-circle distance in metres between (lat1, lon1) and (lat2, lon2)
// (degrees) on the sphere of the earth radius less r metres.
TERRAMETER_API double CalcDistance(double lat1, double lon1, double lat2, double lon2, double r);
// Plane angle in degrees [0, 180] at (x2, y2) between the rays to (x1, y1) and
// (x3, y3); when two of the points coincide, the direction of the other leg
// as a mathematical angle, (x, y) taken as (latitude, longitude).
TERRAMETER_API double CalcAngle(double x1, double y1, double x2, double y2, double x3, double y3);
// Initial great-circle bearing in degrees from (lat1, lon1) to (lat2, lon2).
TERRAMETER_API double CalcDirection(double lat1, double lon1, double lat2, double lon2);
// Bearing b (degrees) as a mathematical angle (degrees); also the reverse.
TERRAMETER_API double bearingDeg2descartesDeg(double b);
// The point d metres from (lat, lon) (degrees) in the direction of the
// mathematical angle a (degrees), by a local flat-earth step; *olat, *olon in degrees.
TERRAMETER_API void CalcCoord_from_distance(double lat, double lon, double a, double d,
                                            double* olat, double* olon);
// Axis of the FAI sector at turnpoint 2 (1 previous, 3 next point; degrees):
// mathematical angle in degrees [0, 360), pointing away from both legs.
TERRAMETER_API double CalcFAISectorDirection(double lat1, double lon1, double lat2, double lon2,
                                             double lat3, double lon3);
// Touching points of the shortest route through three cylinders (centres in
// degrees, radii r1..r3 in metres). mode 0: the point of cylinder 1 facing the
// middle touching point; 1: the middle cylinder's touching point; 2: the
// point of cylinder 3 facing it. Writes the point to *olat, *olon (degrees);
// returns the distance in metres of the middle centre from the line 1-3 as
// measured along the bisector for mode 1 (and other modes), 0.0 for modes 0, 2
// and mode 1's cases of coinciding centres.
TERRAMETER_API double CalcCylinderTangency(double lat1, double lon1, double r1, double lat2,
                                           double lon2, double r2, double lat3, double lon3,
                                           double r3, int16_t mode, double* olat, double* olon);

#ifdef __cplusplus
}
#endif

#endif
