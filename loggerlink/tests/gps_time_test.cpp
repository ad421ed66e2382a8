/*
 * Tests the conversions between the logger's GPS week and seconds and Unix time. Calendar instants
 * become seconds through PlatformDaysFromCivil, on the same scale as the Unix results. The tests
 * fix the epoch offset, check that the leap seconds in force at each instant are subtracted, check
 * that weeks count on past 1023 without wrapping, and check that Unix times around each
 * leap-second step round-trip exactly.
 */
#include "gps_time.h"

#include <gtest/gtest.h>

#include "tv/platform.h"

namespace {

using tv::loggerlink::GpsSecondsToUnixTime;
using tv::loggerlink::GpsToUnixTime;
using tv::loggerlink::UnixTimeToGpsSeconds;

struct Instant {
  int32_t year, month, day, hour, minute, second;
};

// This counts days times 86400 plus the time of day, with no leap seconds. That plain count is why
// the case table can state UTC directly.
int64_t Seconds(const Instant& t) {
  return PlatformDaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 +
         t.second;
}

// Seconds since the logger's week 0 began of a GPS calendar instant.
int64_t GpsSince(const Instant& gps) {
  // Measured on the GPS calendar from the midnight at which week 0 begins, so the result is what
  // GpsSecondsToUnixTime takes.
  return Seconds(gps) - Seconds({1999, 8, 22, 0, 0, 0});
}

TEST(GpsTime, WeekZeroStartsThirteenSecondsBeforeItsGpsMidnight) {
  // Week 0 second 0 lands 13 s before that midnight in Unix time. That is the leap-second offset
  // in force when week 0 began.
  EXPECT_EQ(GpsToUnixTime(0, 0), 935279987);
  EXPECT_EQ(GpsToUnixTime(0, 0), Seconds({1999, 8, 21, 23, 59, 47}));
}

TEST(GpsTime, TakesOffTheLeapSecondsInForceAtEachInstant) {
  struct Case {
    Instant gps, utc;
  };
  // Each row is a GPS calendar instant and the UTC it must become. The offset grows by one second
  // at each step. At a step, both the inserted second and the second before it map to the same UTC
  // second: gps :12 and :13 both give 23:59:59.
  const Case cases[] = {
      {{1999, 8, 22, 0, 0, 13}, {1999, 8, 22, 0, 0, 0}},
      {{2006, 1, 1, 0, 0, 12}, {2005, 12, 31, 23, 59, 59}},
      {{2006, 1, 1, 0, 0, 13}, {2005, 12, 31, 23, 59, 59}},  // the leap second itself
      {{2006, 1, 1, 0, 0, 14}, {2006, 1, 1, 0, 0, 0}},
      {{2009, 1, 1, 0, 0, 13}, {2008, 12, 31, 23, 59, 59}},
      {{2009, 1, 1, 0, 0, 15}, {2009, 1, 1, 0, 0, 0}},
      {{2012, 7, 1, 0, 0, 14}, {2012, 6, 30, 23, 59, 59}},
      {{2012, 7, 1, 0, 0, 16}, {2012, 7, 1, 0, 0, 0}},
      {{2015, 7, 1, 0, 0, 15}, {2015, 6, 30, 23, 59, 59}},
      {{2015, 7, 1, 0, 0, 17}, {2015, 7, 1, 0, 0, 0}},
      {{2017, 1, 1, 0, 0, 16}, {2016, 12, 31, 23, 59, 59}},
      {{2017, 1, 1, 0, 0, 18}, {2017, 1, 1, 0, 0, 0}},
      {{2019, 4, 7, 0, 0, 0}, {2019, 4, 6, 23, 59, 42}},  // week 1024
      {{2025, 6, 1, 12, 0, 18}, {2025, 6, 1, 12, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gps.year << "-" << c.gps.month << "-" << c.gps.day);
    EXPECT_EQ(GpsSecondsToUnixTime(GpsSince(c.gps)), Seconds(c.utc));
  }
}

TEST(GpsTime, WeekAndSecondsCountFromWeekZero) {
  // Week 1 second 5 is 604800 + 5 = 604805 GPS seconds.
  EXPECT_EQ(GpsToUnixTime(1, 5), GpsSecondsToUnixTime(604805));
  // Week 1024 is counted on from week 0, not folded back to week 0.
  EXPECT_EQ(GpsToUnixTime(1024, 0), Seconds({2019, 4, 6, 23, 59, 42}));
}

TEST(GpsTime, UnixTimeRoundTripsThroughGpsSecondsAroundEveryStep) {
  const Instant steps[] = {{1999, 8, 22, 0, 0, 0}, {2006, 1, 1, 0, 0, 0}, {2009, 1, 1, 0, 0, 0},
                           {2012, 7, 1, 0, 0, 0},  {2015, 7, 1, 0, 0, 0}, {2017, 1, 1, 0, 0, 0}};
  for (const Instant& step : steps) {
    // Unix time has no leap second of its own, so every value within 3 s of a step must come back
    // unchanged.
    for (int64_t u = Seconds(step) - 3; u <= Seconds(step) + 3; ++u) {
      SCOPED_TRACE(u);
      EXPECT_EQ(GpsSecondsToUnixTime(UnixTimeToGpsSeconds(u)), u);
    }
  }
}

}  // namespace
