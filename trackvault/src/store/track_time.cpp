/*
 * Converts between calendar fields and Unix UTC seconds through platform ticks, 10,000,000 per
 * second: a time's ticks minus the ticks of 1970-01-01 00:00 give Unix seconds, and adding them
 * back reverses it.
 */
#include "store/track_time.h"

namespace tv {
namespace {
constexpr int64_t kTicksPerSecond = 10000000;

int64_t UnixEpochTicks() {
  const DateTimeFields epoch{1970, 1, 0, 1, 0, 0, 0, 0};
  return PlatformSystemTimeToFileTime(&epoch);
}
}  // namespace

int32_t SystemTimeToUnixUTC(const DateTimeFields& fields) {
  const int64_t ticks = PlatformSystemTimeToFileTime(&fields) - UnixEpochTicks();
  const int64_t seconds = ticks / kTicksPerSecond;  // truncated toward zero
  // The bias is cut to whole minutes before it is added, so 3630 becomes 60 minutes, or 3600
  // seconds.
  const int64_t biasMinutes = PlatformTimezoneBias() / 60;
  return static_cast<int32_t>(static_cast<uint32_t>(seconds + 60 * biasMinutes));
}

void UnixUTCToSystemTime(int32_t t, uint16_t* year, uint16_t* month, uint16_t* day, uint16_t* hour,
                         uint16_t* minute, uint16_t* second) {
  DateTimeFields f{};
  // Widened first, because t times 10^7 overflows 32 bits.
  PlatformFileTimeToSystemTime(UnixEpochTicks() + int64_t{t} * kTicksPerSecond, &f);
  if (year) *year = f.year;
  if (month) *month = f.month;
  if (day) *day = f.day;
  if (hour) *hour = f.hour;
  if (minute) *minute = f.minute;
  if (second) *second = f.second;
}

}  // namespace tv
