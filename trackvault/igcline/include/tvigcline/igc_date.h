// The date of an IGC flight log and the time of its fixes. B records carry
// only the time of day (UTC); the HFDTE date line gives the day of the first
// fix, and a fix whose time of day steps back by more than kRollOverGap was
// taken on the next day. The track store's IGC import and the instrument
// download both time their fixes with this code.
#ifndef TVIGCLINE_IGC_DATE_H
#define TVIGCLINE_IGC_DATE_H

#include <cstdint>
#include <string_view>

namespace tv::igc {

constexpr int32_t kSecondsPerDay = 86400;
// A fix whose time of day is more than this much earlier than the previous
// fix's was taken on the next day: the reader rolls over at midnight, and
// the export writes a date line wherever that rule would give the wrong day.
constexpr int32_t kRollOverGap = kSecondsPerDay / 2;

// A date line's date as written (year 2000 + the two digits).
struct DateLine {
  int32_t day, month, year;
};

// Parses "HFDTEDDMMYY" and the long form "HFDTEDATE:DDMMYY" (a ",NN" flight
// number may follow). Each field is what atoi gives for its two bytes, 0
// when they are missing. False for a line that does not start with "HFDTE".
bool ParseDateLine(std::string_view line, DateLine* out);

// Days from 1970-01-01 to `date` (proleptic Gregorian); fields out of range
// carry over as the calendar does (0 June is 31 May, month 13 is January).
int64_t DaysSinceUnixEpoch(const DateLine& date);

// The times of a file's fixes, in seconds on the caller's scale (the day
// start it passes in sets the scale and the epoch).
class FixClock {
 public:
  // No date yet: fixes count from a day start of 0.
  void Reset();
  // A date line: the fixes that follow fall on the day that starts at
  // `dayStart` seconds, until the first roll-over.
  void SetDay(int64_t dayStart);
  // The time of the next fix, taken `secondOfDay` seconds after midnight:
  // the day start, plus a day for every roll-over since the date line.
  int64_t TimeOf(int32_t secondOfDay);

 private:
  int64_t dayStart_ = 0;
  int64_t dayOffset_ = 0;         // seconds added by roll-overs since the date line
  int32_t lastSecondOfDay_ = -1;  // time of day of the previous fix, -1 for none
};

}  // namespace tv::igc

#endif
