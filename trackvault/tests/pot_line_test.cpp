// POT lines, angles and texts, one function at a time.
#include "pot/pot_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "pot/pot_numbers.h"

namespace tv {
namespace {

// Unix UTC seconds of 2010-06-05 03:04:05.
constexpr int32_t kJune5th2010 = 1275707045;
const std::string kTrackLine =
    "ORD=POI/tex=/ido=035'30'00'0/kei=139'45'00'0/alt=00120/pdate=05-JUN-10/"
    "ptime=03:04:05/col=14/lev=8/adr=1";

PotRecord Parse(const std::string& line) {
  PotRecord rec;
  ParsePotLine(line, rec);
  return rec;
}

TEST(PotLine, TrackPointLineGivesPositionTimeAndAddress) {
  const PotRecord rec = Parse(kTrackLine);
  EXPECT_EQ(rec.kind, TVTK_KIND_TRACKS);
  EXPECT_DOUBLE_EQ(rec.latitude, 35.5);
  EXPECT_DOUBLE_EQ(rec.longitude, 139.75);
  EXPECT_DOUBLE_EQ(rec.altitude, 120.0);
  EXPECT_EQ(rec.time, kJune5th2010);
  EXPECT_EQ(rec.address, 1);
  EXPECT_FALSE(rec.hasText);
}

TEST(PotLine, KindFollowsTextAndAddressItems) {
  struct Case {
    const char* line;
    int32_t kind;
  } cases[] = {
      {"ORD=POI/tex=/ido=035'30'00'0/kei=139'45'00'0/alt=00120/pdate=05-JUN-10", kPotNoPoint},
      {"ORD=POI/tex=KAMI01:Summit/ido=035'30'00'0/altitude=00800", TVTK_KIND_WAYPOINTS},
      {"ORD=POI/tex=KAMI01:Summit/ido=035'30'00'0/adr=3", TVTK_KIND_ROUTES},
      {"ORD=POI/ido=035'30'00'0/ADRESSE=7", TVTK_KIND_TRACKS},  // three letters decide
      {"ORD=POI/ido=035'30'00'0/ad=7/te=x", kPotNoPoint},       // shorter keys match nothing
      {"Dat=WGS 84/WGS 84/0.000/0.00000000000/0/0/0", kPotNoPoint},
      {"tex=AB/adr", TVTK_KIND_WAYPOINTS},          // item without '=' is ignored
      {"tex=A/adr=", TVTK_KIND_WAYPOINTS},          // item without value is ignored
      {"tex==A/xyz=1/adr=1", TVTK_KIND_TRACKS},     // empty value is no text
      {"tex=A//adr=1/x=1", TVTK_KIND_WAYPOINTS},    // empty item ends the line
      {"/tex=ABCDE/adr=1", kPotNoPoint},            // leading slash ends it at once
      {"tex=A/=1/adr=1/x=1", TVTK_KIND_WAYPOINTS},  // empty key ends the line
      {"tex=ABC/a", kPotNoPoint},                   // shorter than 10 bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Parse(c.line).kind, c.kind);
  }
}

TEST(PotLine, ValuesEndAtAFurtherEqualsSignAndLaterTextWins) {
  const PotRecord rec = Parse("tex=FIRST/alt=12=5/tex=SECOND:x/rad=00300/adr=-4");
  EXPECT_EQ(rec.text, "SECOND:x");
  EXPECT_DOUBLE_EQ(rec.altitude, 12.0);
  EXPECT_EQ(rec.radius, 300);
  EXPECT_EQ(rec.address, -4);
}

TEST(PotLine, DatesAndTimes) {
  struct Case {
    const char* pdate;
    const char* ptime;
    int32_t unix;
  } cases[] = {
      {"05-JUN-10", "03:04:05", kJune5th2010},
      {"05-jun-10", "03:04:05", kJune5th2010},
      {"01-JAN-69", "00:00:00", -1170743296},  // 2069, wrapped to 32 bits
      {"01-JAN-70", "00:00:00", 0},
      {"31-DEC-99", "23:59:59", 946684799},
      {"01-xyz-00", "00:00:00", 946684800},  // unknown month: January
      {"01-DEC-00", "", 975628800},          // empty time: no item, midnight
      {"1", "12", 946728000},                // short values are cut, not read past
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pdate) + " " + c.ptime);
    const std::string line = std::string("ido=1/adr=1/pdate=") + c.pdate + "/ptime=" + c.ptime;
    EXPECT_EQ(Parse(line).time, c.unix);
  }
}

// A line that repeats its date or time item keeps the last one, as a later
// TEX item replaces an earlier one.
TEST(PotLine, LaterDateAndTimeItemsReplaceEarlierOnes) {
  const char* lines[] = {
      "ido=1/adr=1/pdate=05-JUN-10/pdate=05-JUN-10/ptime=03:04:05/ptime=03:04:05",
      "ido=1/adr=1/pdate=31-DEC-99/ptime=23:59:59/pdate=05-JUN-10/ptime=03:04:05",
      "ido=1/adr=1/ptime=03:04:05/pdate=05-JUN-10",
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    EXPECT_EQ(Parse(line).time, kJune5th2010);
  }
}

// The date part is 00:00 UTC of the date whatever the machine's zone, as
// long as the zone does not change while the file is read.
TEST(PotLine, DatePartIsUtcMidnightInAnotherZone) {
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  setenv("TZ", "JST-9", 1);
  const int32_t part = PotDatePart("05-JUN-10");
  if (old) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  EXPECT_EQ(part, kJune5th2010 - (3 * 3600 + 4 * 60 + 5));
}

TEST(PotLine, DateCacheGivesTheSameDatesAsDirectParsing) {
  PotDateCache cache;
  for (const char* d : {"05-JUN-10", "05-JUN-10", "06-JUN-10", "05-JUN-10", "5"}) {
    SCOPED_TRACE(d);
    EXPECT_EQ(cache.DatePart(d), PotDatePart(d));
  }
}

TEST(PotAngle, ParseAngleTexts) {
  struct Case {
    const char* text;
    double degrees;
  } cases[] = {
      {"035'30'00'0", 35.5},
      {"139'45'00'0", 139.75},
      {"-33'30'00'0", -33.5},
      {"000'30'00'0", 0.5},    // written by older versions for -0.5: stays +0.5
      {"-000'30'00'0", -0.5},  // the sign of a zero-degree angle
      {"-00'00'36'0", -0.01},
      {"035'30", 35.5},  // missing parts are 0
      {"", 0.0},
      {"12.5", 12.5},
      {"010'00'00'5", 10.0 + 0.5 / 3600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_NEAR(ParseAngle(c.text), c.degrees, 1e-12);
  }
}

TEST(PotAngle, FormatAngleTexts) {
  struct Case {
    double degrees;
    const char* text;
  } cases[] = {
      {35.5, "035'30'00'0"},         {139.75, "139'45'00'0"},
      {-33.5, "-33'30'00'0"},        {-0.5, "-000'30'00'0"},
      {-5.25, "-05'15'00'0"},        {0.0, "000'00'00'0"},
      {-179.999, "-179'59'56'4"},    {1.0 / 3600 * 0.3, "000'00'00'3"},
      {std::nan(""), "000'00'00'0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    char out[kPotAngleTextMax];
    EXPECT_EQ(std::string(out, AppendAngleText(out, FormatAngle(c.degrees))), c.text);
  }
}

// Written and read back, an angle keeps its sign and lands within the tenth
// of an arc second it was cut to, on both sides of the equator and meridian.
TEST(PotAngle, RoundTripKeepsSignAndTenthOfSecond) {
  const double tenth = 0.1 / 3600;
  for (double v = -180.0; v <= 180.0; v += 0.0137) {
    char out[kPotAngleTextMax];
    const std::string text(out, AppendAngleText(out, FormatAngle(v)));
    SCOPED_TRACE(text);
    const double back = ParseAngle(text);
    EXPECT_LE(std::fabs(back - v), tenth + 1e-9);
    if (v != 0.0) {
      EXPECT_EQ(back < 0.0, v < 0.0);
    }
  }
}

TEST(PotText, SplitsIdentifierAndComment) {
  struct Case {
    const char* text;
    const char* id;
    const char* comment;
  } cases[] = {
      {"KAMI01:Summit", "KAMI01", "Summit"},
      {"ABCDEFGH", "ABCDEF", "GH"},
      {"A:B", "A", "B"},
      {"ABC", "ABC", ""},
      {":x", "", "x"},
      {"ABCDEFG:long", "ABCDEF", "G:long"},  // ':' after six bytes stays in the comment
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const PotText t = SplitPotText(c.text);
    EXPECT_STREQ(t.id, c.id);
    EXPECT_STREQ(t.comment, c.comment);
  }
  const PotText longText = SplitPotText("ID:" + std::string(100, 'c'));
  EXPECT_EQ(std::string(longText.comment), std::string(63, 'c'));
}

TEST(PotNumbers, AtoiAndAtofForms) {
  EXPECT_EQ(PotInteger(" -12x"), -12);
  EXPECT_EQ(PotInteger("+7"), 7);
  EXPECT_EQ(PotInteger("abc"), 0);
  EXPECT_EQ(PotInteger("99999999999"), 2147483647);
  EXPECT_EQ(PotInteger("-99999999999"), -2147483647 - 1);
  EXPECT_DOUBLE_EQ(PotDecimal(" 12.5m"), 12.5);
  EXPECT_DOUBLE_EQ(PotDecimal("+3e2"), 300.0);
  EXPECT_DOUBLE_EQ(PotDecimal("x"), 0.0);
  EXPECT_TRUE(std::isinf(PotDecimal("1e999")));
  EXPECT_DOUBLE_EQ(PotDecimal("1e-999"), 0.0);
  EXPECT_EQ(TruncateToInt(std::nan("")), 0);
  EXPECT_EQ(TruncateToInt(-1e300), -2147483647 - 1);
  EXPECT_EQ(TruncateToInt(99.9), 99);
  EXPECT_EQ(TruncateToInt(-99.9), -99);
}

}  // namespace
}  // namespace tv
