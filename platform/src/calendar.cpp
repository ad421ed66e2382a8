// Proleptic Gregorian calendar, time zone bias and the UTC text form.
#include <time.h>

#include <cstring>

#include "tv/export_guard.h"
#include "tv/platform.h"

namespace {
constexpr int64_t kTicksPerSecond = 10000000;
// Days from 1601-01-01 to 1970-01-01.
constexpr int64_t kDays1601To1970 = 134774;

// Rounds toward negative infinity, unlike `/`, so a negative month offset or a negative day or
// tick count lands in the right period: FloorDiv(-1, 12) is -1 where -1 / 12 is 0.
int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// tzset rereads TZ, and `timezone` then holds the standard-time offset in seconds west of UTC;
// daylight saving never enters.
int32_t TimezoneBias() {
  tzset();
  return static_cast<int32_t>(timezone);
}

// Counts years from March so the leap day falls at the end of a year, and splits them into
// 400-year eras of 146097 days. Tracing 1970-01-01: year 1969, era 4, yoe 369, doy 306, doe
// 135080, and 4 * 146097 + 135080 - 719468 = 0.
int64_t DaysFromCivil(int64_t year, int32_t month, int32_t day) {
  // Months outside 1-12 roll into neighbouring years.
  int64_t m0 = static_cast<int64_t>(month) - 1;
  // Month 13 of 2023 gives m0 12, so the year becomes 2024 and m becomes 1.
  year += FloorDiv(m0, 12);
  int64_t m = m0 - FloorDiv(m0, 12) * 12 + 1;
  year -= m <= 2;
  const int64_t era = FloorDiv(year, 400);
  const int64_t yoe = year - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil. mp counts months from March (0-11), so mp 10 and 11 are January and
// February, which belong to the following civil year. Null outputs are skipped.
void CivilFromDays(int64_t days, int32_t* year, int32_t* month, int32_t* day) {
  days += 719468;
  const int64_t era = FloorDiv(days, 146097);
  const int64_t doe = days - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  if (year) *year = static_cast<int32_t>(yoe + era * 400 + (m <= 2));
  if (month) *month = static_cast<int32_t>(m);
  if (day) *day = static_cast<int32_t>(d);
}

// Null gives 0. dayOfWeek is ignored and fields are not range-checked, so hour 25 simply adds
// seconds. For 1970-01-01 00:00: 134774 days, 11644473600 seconds, 116444736000000000 ticks.
int64_t SystemTimeToFileTime(const TvSystemTime* st) {
  if (!st) return 0;
  const int64_t days = DaysFromCivil(st->year, st->month, st->day) + kDays1601To1970;
  const int64_t seconds = days * 86400 + st->hour * 3600 + st->minute * 60 + st->second;
  return seconds * kTicksPerSecond + int64_t{st->milliseconds} * 10000;
}

void FileTimeToSystemTime(int64_t ticks, TvSystemTime* st) {
  if (!st) return;
  // The floor divisions keep the time of day within 0-86399 for ticks before 1601 as well.
  const int64_t ms = FloorDiv(ticks, 10000);
  const int64_t seconds = FloorDiv(ms, 1000);
  const int64_t days = FloorDiv(seconds, 86400);
  const int64_t sod = seconds - days * 86400;
  int32_t y, m, d;
  CivilFromDays(days - kDays1601To1970, &y, &m, &d);
  st->year = static_cast<uint16_t>(y);
  st->month = static_cast<uint16_t>(m);
  st->day = static_cast<uint16_t>(d);
  // 1601-01-01 was a Monday.
  st->dayOfWeek = static_cast<uint16_t>((days % 7 + 7 + 1) % 7);
  st->hour = static_cast<uint16_t>(sod / 3600);
  st->minute = static_cast<uint16_t>(sod / 60 % 60);
  st->second = static_cast<uint16_t>(sod % 60);
  st->milliseconds = static_cast<uint16_t>(ms - seconds * 1000);
}

int32_t UtcText(int64_t unixSeconds, char out[26]) {
  if (!out) return 0;
  const time_t t = static_cast<time_t>(unixSeconds);
  struct tm tmv;
  char buf[64];
  // Only the 25-character asctime form fits out[26] with its NUL, so a year of more than four
  // digits fails with out empty.
  if (!gmtime_r(&t, &tmv) || !asctime_r(&tmv, buf) || std::strlen(buf) != 25) {
    out[0] = 0;
    return 0;
  }
  std::memcpy(out, buf, 26);
  return 1;
}

}  // namespace

extern "C" int32_t PlatformTimezoneBias(void) {
  return tv::Guarded(0, [] { return TimezoneBias(); });
}

extern "C" int64_t PlatformDaysFromCivil(int64_t year, int32_t month, int32_t day) {
  return tv::Guarded(int64_t{0}, [&] { return DaysFromCivil(year, month, day); });
}

extern "C" void PlatformCivilFromDays(int64_t days, int32_t* year, int32_t* month, int32_t* day) {
  tv::Guarded([&] { CivilFromDays(days, year, month, day); });
}

extern "C" int64_t PlatformSystemTimeToFileTime(const TvSystemTime* st) {
  return tv::Guarded(int64_t{0}, [&] { return SystemTimeToFileTime(st); });
}

extern "C" void PlatformFileTimeToSystemTime(int64_t ticks, TvSystemTime* st) {
  tv::Guarded([&] { FileTimeToSystemTime(ticks, st); });
}

extern "C" int32_t PlatformUtcText(int64_t unixSeconds, char out[26]) {
  return tv::Guarded(0, [&] { return UtcText(unixSeconds, out); });
}
