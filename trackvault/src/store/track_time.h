// Time scales, calendar fields and the sphere formulas of the track store.
#ifndef TRACKVAULT_STORE_TRACK_TIME_H
#define TRACKVAULT_STORE_TRACK_TIME_H

#include <cstdint>

#include "tv/platform.h"

namespace tv {

// Unix UTC seconds of 1989-12-31 00:00:00 UTC, the epoch of Garmin UTC
// seconds that track points store.
constexpr int32_t kGarminEpochUnix = 631065600;

// Earth radius of the store's sphere, metres.
constexpr double kEarthRadius = 6378137.0;
// Degrees to radians and back, from pi = 3.14159265359 (not the exact pi):
// distances and directions of stored tracks were computed with these values.
constexpr double kDegToRad = 0.017453292519944444;
constexpr double kRadToDeg = 57.29577951307855;

// Broken-down date and time: year, month, dayOfWeek (ignored on input), day,
// hour, minute, second, milliseconds.
using DateTimeFields = TvSystemTime;

// Garmin UTC <-> Unix UTC, 32-bit wrap-around.
inline uint32_t UnixToGarmin(int32_t unixSeconds) {
  return static_cast<uint32_t>(unixSeconds) - static_cast<uint32_t>(kGarminEpochUnix);
}
inline int32_t GarminToUnix(uint32_t garminSeconds) {
  return static_cast<int32_t>(garminSeconds + static_cast<uint32_t>(kGarminEpochUnix));
}

// Unix UTC seconds of fields read as the machine's local standard time
// (milliseconds dropped; daylight saving never applied).
int32_t SystemTimeToUnixUTC(const DateTimeFields& fields);

// UTC calendar fields of Unix UTC seconds t. Null outputs are skipped.
void UnixUTCToSystemTime(int32_t t, uint16_t* year, uint16_t* month, uint16_t* day,
                         uint16_t* hour, uint16_t* minute, uint16_t* second);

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
