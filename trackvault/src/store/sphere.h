// The store's sphere: its radius, the angle units of positions, and the
// great-circle distance and initial direction of a leg that UpdateDistance
// stores with every point.
#ifndef TRACKVAULT_STORE_SPHERE_H
#define TRACKVAULT_STORE_SPHERE_H

namespace tv {

// Earth radius of the store's sphere, metres.
constexpr double kEarthRadius = 6378137.0;
// Degrees to radians and back, from pi = 3.14159265359 (not the exact pi):
// distances and directions of stored tracks were computed with these values.
constexpr double kDegToRad = 0.017453292519944444;
constexpr double kRadToDeg = 57.29577951307855;
// Degrees of one arc minute (1/60 as a double): the angle texts of the file
// formats give minutes, and multiplying by this exact value keeps positions
// identical to what other readers of the same files get.
constexpr double kDegreesPerMinute = 0.016666666666666666;

// Great-circle distance (metres) between two positions (degrees) on a sphere
// of radius kEarthRadius - h (h in metres); 0 for points closer than 0.001
// arc second in both latitude and longitude.
double SphereDistance(double lat1, double lon1, double lat2, double lon2, double h);

// Initial bearing (degrees clockwise from north, 0 to 360) from position 1 to
// position 2 (degrees); identical points give 270.
double SphereDirection(double lat1, double lon1, double lat2, double lon2);

// One end of a leg with the sine and cosine of its latitude, so that a run
// of legs takes each of them once.
struct LegEnd {
  double lat, lon;        // degrees
  double latRad, lonRad;  // radians, by kDegToRad
  double sinLat, cosLat;
};
LegEnd MakeLegEnd(double lat, double lon);

// SphereDistance(a, b, h) and SphereDirection(a, b) of a leg, to the bit.
void SphereLeg(const LegEnd& a, const LegEnd& b, double h, double* distance, double* direction);

}  // namespace tv

#endif
