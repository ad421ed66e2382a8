/*
 * Tests the parsing of single IGC records. A B record gives the second of the day, latitude and
 * longitude in degrees and an altitude, or is rejected when its first 24 bytes do not hold a whole
 * fix. DayStart turns a date and a bias into the Garmin seconds of local midnight.
 */
#include "igc/igc_record.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tv::igc::BRecord;
using tv::igc::DateLine;
using tv::igc::DayStart;
using tv::igc::ParseBRecord;

// Degrees of a position written as degrees and decimal minutes.
double Deg(double degrees, double minutes) {
  // Minutes are divided by 60, as in the IGC position fields.
  return degrees + minutes / 60.0;
}

// A line is rejected unless it starts with upper-case B and holds at least 24 bytes whose time and
// position fields are all digits.
TEST(IgcBRecord, RejectsLinesThatHoldNoUsableFix) {
  const char* lines[] = {
      "",
      "B",
      "A1101355206343N00006198WA0058700558",  // not a B record
      "b1101355206343N00006198WA0058700558",  // lower-case record letter
      "B1101355206343N00006198",              // 23 bytes: cut before the hemisphere
      "B11013552063",                         // logger lost power mid-line
      "B11O1355206343N00006198WA0058700558",  // letter O in the time
      "B1101355206X43N00006198WA0058700558",  // letter in the latitude
      "B1101355206343N0000 198WA0058700558",  // space in the longitude
      "B110135520634-N00006198WA0058700558",  // sign in the latitude
      "B 101355206343N00006198WA0058700558",  // space in the time
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    BRecord fix{-7, 1.0, 2.0, 3.0};
    EXPECT_FALSE(ParseBRecord(line, &fix));
  }
  BRecord fix{};
  // The explicit length keeps the NUL inside the string; a NUL in the latitude rejects the line
  // like any other non-digit.
  EXPECT_FALSE(ParseBRecord(std::string("B1101355206\0"
                                        "43N00006198WA0058700558",
                                        35),
                            &fix));
}

// Hemisphere letters other than S and W give positive values.
TEST(IgcBRecord, ReadsTimeAndPosition) {
  struct Case {
    const char* line;
    int32_t secondOfDay;
    double latitude, longitude;
  } cases[] = {
      {"B1101355206343N00006198WA0058700558", 39695, Deg(52, 6.343), -Deg(0, 6.198)},
      {"B0000003500000S13945000EA0000000000", 0, -35.0, Deg(139, 45.0)},
      {"B2359599000000N18000000WA0000000000", 86399, 90.0, -180.0},
      {"B1200004530000X00730000?A0000000000", 43200, 45.5, 7.5},  // other letters: N and E
      {"B9999995959999N99959999EA0000000000", 99 * 3600 + 99 * 60 + 99, Deg(59, 59.999),
       Deg(999, 59.999)},  // no range check beyond the digits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    BRecord fix{};
    ASSERT_TRUE(ParseBRecord(c.line, &fix));
    EXPECT_EQ(c.secondOfDay, fix.secondOfDay);
    EXPECT_NEAR(c.latitude, fix.latitude, 1e-12);
    EXPECT_NEAR(c.longitude, fix.longitude, 1e-12);
  }
}

// Compared exactly: thousandths times 0.001 plus whole minutes, times the 1/60 constant, plus
// degrees. The same arithmetic in another order may differ in the last bit.
TEST(IgcBRecord, PositionUsesTheThousandthsFormulaExactly) {
  BRecord fix{};
  ASSERT_TRUE(ParseBRecord("B1101354728745N01253678EA0058700558", &fix));
  EXPECT_EQ((745 * 0.001 + 28.0) * 0.016666666666666666 + 47.0, fix.latitude);
  EXPECT_EQ((678 * 0.001 + 53.0) * 0.016666666666666666 + 12.0, fix.longitude);
}

// Pressure altitude comes from the five bytes after A and is used unless it is 0; otherwise GNSS
// comes from the next five. Each field reads an optional sign and digits up to the first other
// byte, and a field starting with another byte gives 0.
TEST(IgcBRecord, Altitude) {
  const std::string head = "B1101355206343N00006198W";  // 24 bytes: time and position
  struct Case {
    const char* name;
    std::string tail;
    double altitude;
  } cases[] = {
      {"pressure altitude", "A0058700558", 587.0},
      {"GNSS when pressure is 0", "A0000001234", 1234.0},
      {"GNSS ignored when pressure is not 0", "A0001201234", 12.0},
      {"GNSS field starting with a letter", "A00000A1234", 0.0},
      {"negative GNSS", "A00000-0012", -12.0},
      {"negative pressure", "A-000100558", -1.0},
      {"no altitude fields", "", 0.0},
      {"validity only", "V", 0.0},
      {"short pressure field", "A012", 12.0},
      {"garbage in the pressure field", "A12a4500558", 12.0},
      {"GNSS cut by the line end", "A0000012", 12.0},
      {"space in the pressure field", "A01 3400558", 1.0},
      {"plus sign in the pressure field", "A+012300558", 123.0},
      {"GNSS with a letter after its digits", "A000000012x", 12.0},
      {"longest altitudes", "A9999999999", 99999.0},
      {"NUL in the pressure field",
       std::string("A01\0"
                   "3400558",
                   11),
       1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BRecord fix{};
    ASSERT_TRUE(ParseBRecord(head + c.tail, &fix));
    EXPECT_EQ(c.altitude, fix.altitude);
  }
}

// A negative bias moves the day start earlier: -32400 gives local midnight nine hours east of UTC,
// 32400 s before UTC midnight.
TEST(IgcDateLine, DayStartIsLocalStandardMidnightInGarminSeconds) {
  constexpr int64_t kUnix20200623 = 1592870400;  // 2020-06-23 00:00:00 UTC
  constexpr int64_t kGarminEpoch = 631065600;
  EXPECT_EQ(kUnix20200623 - kGarminEpoch, DayStart({23, 6, 2020}, 0));
  EXPECT_EQ(kUnix20200623 - kGarminEpoch - 32400, DayStart({23, 6, 2020}, -32400));
  // Fields out of range carry over: 0 June is 31 May, month 13 is January.
  EXPECT_EQ(DayStart({31, 5, 2020}, 0), DayStart({0, 6, 2020}, 0));
  EXPECT_EQ(DayStart({1, 1, 2021}, 0), DayStart({1, 13, 2020}, 0));
}

}  // namespace
