// Time scales and calendar fields of the track store.
#ifndef TRACKVAULT_STORE_TRACK_TIME_H
#define TRACKVAULT_STORE_TRACK_TIME_H

#include <cstdint>

#include "tv/platform.h"

namespace tv {

// Unix UTC seconds of 1989-12-31 00:00:00 UTC, the epoch of Garmin UTC
// seconds that track points store.
constexpr int32_t kGarminEpochUnix = 631065600;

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
void UnixUTCToSystemTime(int32_t t, uint16_t* year, uint16_t* month, uint16_t* day, uint16_t* hour,
                         uint16_t* minute, uint16_t* second);

}  // namespace tv

#endif
