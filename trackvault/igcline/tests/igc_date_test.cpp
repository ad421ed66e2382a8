#include "tvigcline/igc_date.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using tv::igc::DateLine;
using tv::igc::DaysSinceUnixEpoch;
using tv::igc::FixClock;
using tv::igc::kSecondsPerDay;
using tv::igc::ParseDateLine;

TEST(IgcDateLine, ShortAndLongForms) {
  struct Case {
    const char* line;
    bool isDate;
    DateLine date;
  } cases[] = {
      {"HFDTE160701", true, {16, 7, 2001}},
      {"HFDTEDATE:230620,02", true, {23, 6, 2020}},
      {"HFDTEDATE:060619", true, {6, 6, 2019}},
      {"HFDTE010199", true, {1, 1, 2099}},  // two digits always mean 2000 to 2099
      {"HFDTE", true, {0, 0, 2000}},        // empty fields read as 0
      {"HFDTM100DATUM:WGS-1984", false, {}},
      {"HFDT160701", false, {}},
      {"B1101355206343N00006198WA0058700558", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    DateLine date{-1, -1, -1};
    ASSERT_EQ(c.isDate, ParseDateLine(c.line, &date));
    if (!c.isDate) continue;
    EXPECT_EQ(c.date.day, date.day);
    EXPECT_EQ(c.date.month, date.month);
    EXPECT_EQ(c.date.year, date.year);
  }
}

TEST(IgcDateLine, DaysCountFromTheUnixEpoch) {
  EXPECT_EQ(0, DaysSinceUnixEpoch({1, 1, 1970}));
  EXPECT_EQ(18436, DaysSinceUnixEpoch({23, 6, 2020}));  // 2020-06-23
  EXPECT_EQ(DaysSinceUnixEpoch({31, 5, 2020}), DaysSinceUnixEpoch({0, 6, 2020}));
}

// Times of day in seconds.
constexpr int32_t Hms(int32_t h, int32_t m, int32_t s) {
  return (h * 60 + m) * 60 + s;
}

TEST(IgcFixClock, RollsOverWhenTheTimeOfDayStepsBackMoreThanHalfADay) {
  constexpr int64_t kStart = 1000 * int64_t{kSecondsPerDay};
  struct Step {
    int32_t secondOfDay;
    int32_t day;  // days after the date line's
  } steps[] = {
      {Hms(23, 59, 58), 0}, {Hms(0, 0, 1), 1},  // midnight passed
      {Hms(0, 0, 1), 1},                        // a repeated fix stays on its day
      {Hms(0, 0, 0), 1},                        // a small step back is not a new day
      {Hms(12, 0, 0), 1},                       // forward by exactly half a day
      {Hms(0, 0, 0), 1},                        // back by exactly half a day: the same day
      {Hms(12, 0, 1), 1},                       //
      {Hms(0, 0, 0), 2},                        // back by half a day and a second
      {Hms(23, 0, 0), 2},                       //
      {Hms(1, 0, 0), 3},                        // another midnight
  };
  FixClock clock;
  clock.SetDay(kStart);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.secondOfDay);
    EXPECT_EQ(kStart + int64_t{s.day} * kSecondsPerDay + s.secondOfDay,
              clock.TimeOf(s.secondOfDay));
  }
}

TEST(IgcFixClock, ADateLineStartsItsDayAfresh) {
  FixClock clock;
  EXPECT_EQ(Hms(23, 0, 0), clock.TimeOf(Hms(23, 0, 0)));  // no date: day start 0
  EXPECT_EQ(kSecondsPerDay + Hms(1, 0, 0), clock.TimeOf(Hms(1, 0, 0)));
  clock.SetDay(5 * int64_t{kSecondsPerDay});
  // The earlier fixes do not roll the new day over.
  EXPECT_EQ(5 * int64_t{kSecondsPerDay} + Hms(0, 30, 0), clock.TimeOf(Hms(0, 30, 0)));
  clock.Reset();
  EXPECT_EQ(Hms(0, 10, 0), clock.TimeOf(Hms(0, 10, 0)));
}

}  // namespace
