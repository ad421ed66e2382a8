// The simulated logger's clock: GPS time since its first week began.
#include <array>

#include "skytraq_sim/log_format.h"

namespace skytraq_sim {
namespace {

// Days from 1970-01-01 to a date of the Gregorian calendar.
constexpr int64_t DaysSince1970(int64_t year, int64_t month, int64_t day) {
  year -= month <= 2 ? 1 : 0;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

constexpr int64_t MidnightUtc(int64_t year, int64_t month, int64_t day) {
  return DaysSince1970(year, month, day) * kSecondsPerDay;
}

// How far the GPS clock runs ahead of UTC from a UTC midnight on: 13 s when
// the logger's first week began, one more after each leap second UTC
// inserted since.
struct GpsLead {
  int64_t fromUtc;  // Unix seconds
  int64_t seconds;
};
constexpr std::array<GpsLead, 6> kGpsLeads{{
    {MidnightUtc(1999, 1, 1), 13},
    {MidnightUtc(2006, 1, 1), 14},
    {MidnightUtc(2009, 1, 1), 15},
    {MidnightUtc(2012, 7, 1), 16},
    {MidnightUtc(2015, 7, 1), 17},
    {MidnightUtc(2017, 1, 1), 18},
}};

// 1999-08-22 00:00:00 on the GPS clock, counted as calendar seconds like
// Unix time (the GPS calendar reads the same date and hour).
constexpr int64_t kFirstWeekGpsCalendar = MidnightUtc(1999, 8, 22);

}  // namespace

int64_t LoggerGpsSeconds(int64_t unixUtc) {
  int64_t lead = kGpsLeads.front().seconds;
  for (const GpsLead& l : kGpsLeads) {
    if (unixUtc >= l.fromUtc) lead = l.seconds;
  }
  return unixUtc + lead - kFirstWeekGpsCalendar;
}

}  // namespace skytraq_sim
