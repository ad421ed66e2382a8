// The Molodensky shift between WGS 84 and a local datum, evaluated with the
// WGS 84 ellipsoid whatever the datum.
#ifndef GEOSHIFT_MOLODENSKY_H
#define GEOSHIFT_MOLODENSKY_H

namespace geoshift {

// A datum's difference from WGS 84: dA metres (WGS 84 semi-major axis minus
// the datum's), dF plain flattening difference (WGS 84 minus the datum's),
// dX, dY, dZ metres (shift of the datum's origin to WGS 84).
struct DatumShift {
  double dA;
  double dF;
  double dX;
  double dY;
  double dZ;
};

// Latitude and longitude in degrees, ellipsoidal height in metres.
struct GeoPosition {
  double latitude;
  double longitude;
  double height;
};

// The shift with every value negated: the way back from the datum.
DatumShift Negated(const DatumShift& shift);

// The position minus the standard Molodensky shift of `shift`: with a
// datum's values as they stand this goes from WGS 84 to the datum, with
// them negated from the datum to WGS 84. At latitude +-90 degrees the
// longitude term divides by cos(latitude), which is (almost) zero there.
GeoPosition Molodensky(const DatumShift& shift, const GeoPosition& in);

}  // namespace geoshift

#endif
