// Times of the SkyTraq log: the logger writes GPS week and seconds of week,
// its weeks counted from 1999-08-22 00:00:00 GPS time. GPS time runs ahead of
// UTC by the leap seconds inserted since 1980, so the offset subtracted
// depends on the instant.
#ifndef LOGGERLINK_GPS_TIME_H
#define LOGGERLINK_GPS_TIME_H

#include <cstdint>

namespace tv::loggerlink {

// Unix UTC seconds of the start of the logger's week 0: 1999-08-22 00:00:00
// GPS time was 1999-08-21 23:59:47 UTC, GPS then running 13 s ahead.
inline constexpr int32_t kGpsWeekZeroUnixTime = 935279987;
inline constexpr int32_t kSecondsPerWeek = 604800;

// Seconds on the GPS scale (no leap seconds) since the start of week 0.
inline int64_t GpsSeconds(int32_t week, int32_t secondsOfWeek) {
  return static_cast<int64_t>(week) * kSecondsPerWeek + secondsOfWeek;
}

// Unix UTC seconds of `gpsSeconds` since the start of week 0: the GPS-UTC
// offset in force at that instant is taken off. An inserted leap second reads
// as a second 23:59:59, as the Unix clock shows it. Times past 2038 wrap as
// 32-bit signed values.
int32_t GpsSecondsToUnixTime(int64_t gpsSeconds);

// Unix UTC seconds of GPS week `week` (counted from 1999-08-22) and
// `secondsOfWeek` seconds into it.
inline int32_t GpsToUnixTime(int32_t week, int32_t secondsOfWeek) {
  return GpsSecondsToUnixTime(GpsSeconds(week, secondsOfWeek));
}

// Seconds on the GPS scale since the start of week 0 of Unix UTC seconds
// `unixTime`; GpsSecondsToUnixTime gives `unixTime` back.
int64_t UnixTimeToGpsSeconds(int64_t unixTime);

}  // namespace tv::loggerlink

#endif
