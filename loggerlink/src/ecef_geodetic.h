// Earth-centred, earth-fixed coordinates to WGS 84 latitude, longitude and
// ellipsoidal height, by Bowring's formula (one step, no iteration).
#ifndef LOGGERLINK_ECEF_GEODETIC_H
#define LOGGERLINK_ECEF_GEODETIC_H

#include <cstdint>

namespace tv::loggerlink {

// Position of the earth-centred coordinates x, y, z (metres): latitude and
// longitude in degrees (north and east positive), height above the WGS 84
// ellipsoid in metres.
void EcefToGeodetic(double x, double y, int32_t z, double* latitude, double* longitude,
                    double* height);

}  // namespace tv::loggerlink

#endif
