/*
 * Checks the text the IGC writer produces for single values. Covered are latitude and longitude in
 * degrees and thousandths of minutes with a hemisphere letter, altitude in whole metres, a whole B
 * record, and the HFDTE date line with its two-digit year.
 */
#include "igc/igc_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace tv::igc;

// Rounding happens before the split into degrees and minutes, so 35.99999999 becomes 36 degrees.
// NaN and infinity write zeros.
TEST(IgcFormat, Coordinates) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double value;
    const char* latitude;
    const char* longitude;
  } cases[] = {
      {35.99999999, "3600000N", "03600000E"},  // never 60 minutes
      {-0.5, "0030000S", "00030000W"},
      {139.75, "13945000N", "13945000E"},
      {0.0, "0000000N", "00000000E"},
      {-179.99999999, "18000000S", "18000000W"},
      {52.1057166667, "5206343N", "05206343E"},
      {1.0 / 120000.0, "0000001N", "00000001E"},  // half a thousandth rounds up
      {nan, "0000000N", "00000000E"},
      {std::numeric_limits<double>::infinity(), "0000000N", "00000000E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    char text[kCoordinateBufferSize];
    FormatLatitude(c.value, text);
    EXPECT_STREQ(c.latitude, text);
    FormatLongitude(c.value, text);
    EXPECT_STREQ(c.longitude, text);
  }
}

// Halves round away from zero; values too large for the field, and NaN, give 0.
TEST(IgcFormat, AltitudeRoundsToTheNearestMetre) {
  struct Case {
    double metres;
    int32_t written;
  } cases[] = {
      {100.5, 101}, {100.4, 100}, {-12.3, -12},
      {-12.0, -12}, {-12.5, -13}, {-0.4, 0},
      {0.0, 0},     {1e12, 0},    {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.metres);
    EXPECT_EQ(c.written, AltitudeMetres(c.metres));
  }
}

// Both altitude fields of the record are written from the one value given, and a negative one
// carries its sign inside the five characters.
TEST(IgcFormat, Records) {
  char text[kRecordBufferSize];
  FormatBRecord(23 * 3600 + 59 * 60 + 58, 45.5, -7.5, -12.0, text);
  EXPECT_STREQ("B2359584530000N00730000WA-0012-0012", text);
  FormatBRecord(0, -35.0, 139.75, 100.5, text);
  EXPECT_STREQ("B0000003500000S13945000EA0010100101", text);
  FormatDateLine(6, 11, 2009, text);
  EXPECT_STREQ("HFDTE061109", text);
  FormatDateLine(31, 12, 2099, text);
  EXPECT_STREQ("HFDTE311299", text);
  FormatDateLine(30, 12, 1989, text);  // two digits also outside 2000 to 2099
  EXPECT_STREQ("HFDTE301289", text);
}

}  // namespace
