// The HFDTE date line in both its forms, and the midnight roll-over.
#include "tvigcline/igc_date.h"

#include "tv/platform.h"
#include "tvigcline/igc_fields.h"

namespace tv::igc {

namespace {

// Where the digits of the date start in each form of the line.
constexpr size_t kShortFormDate = 5;  // "HFDTEDDMMYY"
constexpr size_t kLongFormDate = 10;  // "HFDTEDATE:DDMMYY"
constexpr int32_t kCentury = 2000;

}  // namespace

bool ParseDateLine(std::string_view line, DateLine* out) {
  if (!line.starts_with("HFDTE")) return false;
  const size_t pos =
      line.substr(kShortFormDate).starts_with("DATE:") ? kLongFormDate : kShortFormDate;
  out->day = FieldInt(line, pos, 2);
  out->month = FieldInt(line, pos + 2, 2);
  out->year = kCentury + FieldInt(line, pos + 4, 2);
  return true;
}

int64_t DaysSinceUnixEpoch(const DateLine& date) {
  return PlatformDaysFromCivil(date.year, date.month, date.day);
}

void FixClock::Reset() {
  SetDay(0);
}

void FixClock::SetDay(int64_t dayStart) {
  dayStart_ = dayStart;
  dayOffset_ = 0;
  lastSecondOfDay_ = -1;
}

int64_t FixClock::TimeOf(int32_t secondOfDay) {
  if (lastSecondOfDay_ >= 0 && int64_t{lastSecondOfDay_} - secondOfDay > kRollOverGap) {
    dayOffset_ += kSecondsPerDay;
  }
  lastSecondOfDay_ = secondOfDay;
  return dayStart_ + dayOffset_ + secondOfDay;
}

}  // namespace tv::igc
