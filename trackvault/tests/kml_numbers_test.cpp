// The fixed-point and integer texts of the KML and POT writers against the
// C library's printf, on edge values and on random ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "kml/kml_writer.h"
#include "textout/number_text.h"

namespace tv {
namespace {

// Formats one double with the C library's snprintf. 512 bytes hold the widest text asked for here:
// the 309 integer digits of the largest double, with sign, point and up to 17 decimals.
std::string Printf(const char* format, double v) {
  char text[512];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

// FormatFixed returns the count of characters it wrote, so the string is built from that length
// and the text needs no terminator.
std::string Fixed(double v, int decimals) {
  char text[kFixedTextMax];
  return std::string(text, FormatFixed(text, v, decimals));
}

// Seventeen significant digits name any double exactly in a failure message. Nine decimals are the
// coordinate form and printf's default six are the altitude form, as the coordinate line test
// shows.
void ExpectLikePrintf(double v) {
  SCOPED_TRACE(Printf("%.17g", v));
  EXPECT_EQ(Fixed(v, 9), Printf("%.9f", v));
  EXPECT_EQ(Fixed(v, 6), Printf("%f", v));
}

TEST(NumberText, EdgeValuesLikePrintf) {
  const double values[] = {
      0.0,
      -0.0,
      1.0,
      -1.0,
      35.5,
      139.75,
      -81.92165,
      180.0,
      -180.0,
      90.0,
      0.0009765625,  // 2^-10: a tie at the tenth decimal, rounds to even
      0.0000000005,  // near a tie, held just off it in binary
      0.0000000015,
      0.0000000025,
      1e-10,
      -1e-10,
      4.9e-324,
      2.2250738585072014e-308,
      0.5,
      0.25,
      0.125,
      2.5e-7,
      123456789.123456789,
      9223372036.0,
      9223372037.0,
      1e15,
      -1e15,
      1e300,
      -1e300,
      std::numeric_limits<double>::max(),
      std::numeric_limits<double>::infinity(),
      -std::numeric_limits<double>::infinity(),
      std::nan(""),
      -std::nan(""),
      999.9999999995,
      999.99999999949996,
      0.1,
      0.7,
      1234.5678,
  };
  for (double v : values) ExpectLikePrintf(v);
}

TEST(NumberText, RandomValuesLikePrintf) {
  std::mt19937_64 rng(20240611);
  std::uniform_real_distribution<double> position(-180.0, 180.0);
  std::uniform_real_distribution<double> altitude(-500.0, 9000.0);
  for (int i = 0; i < 20000; ++i) {
    ExpectLikePrintf(position(rng));
    // An altitude narrowed to float and widened back, so it carries only float precision.
    ExpectLikePrintf(static_cast<float>(altitude(rng)));
  }
  for (int i = 0; i < 20000; ++i) {
    // Raw random bit patterns reach every exponent, so NaNs, infinities, subnormals and huge
    // values come up as well.
    uint64_t bits = rng();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    ExpectLikePrintf(v);
  }
  // Values on exact binary fractions make ties at the last decimal.
  for (int i = 0; i < 20000; ++i) {
    // Dividing an integer below 2e11 in magnitude by 2^11 and then 2^20 is exact. It gives
    // multiples of 2^-31 up to about 93.1, with no rounding before the formatter sees them.
    ExpectLikePrintf(
        static_cast<double>(static_cast<int64_t>(rng() % 400000000000) - 200000000000) / 2048.0 /
        1048576.0);
  }
}

// Padding goes on the left to the given width and never cuts: 1234.5 at width 5 gives 1234.500.
// The exact halves 2.5 and 3.5 check the zero-decimal tie rule against printf on both sides.
TEST(NumberText, WidthAndOtherDecimalCounts) {
  char text[kFixedTextMax + 16];
  struct Case {
    double v;
    int width, decimals;
    const char* format;
  } cases[] = {
      {0.0, 5, 3, "%5.3f"},
      {-1.5, 5, 3, "%5.3f"},
      {1234.5, 5, 3, "%5.3f"},
      {0.000033565, 13, 11, "%13.11f"},
      {-0.00000001, 13, 11, "%13.11f"},
      {2.5, 0, 0, "%.0f"},
      {3.5, 0, 0, "%.0f"},
      {7.0, 0, 17, "%.17f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(std::string(text, FormatFixedWidth(text, c.v, c.width, c.decimals)),
              Printf(c.format, c.v));
  }
}

// With a width and true, zeros go after the sign, as %05lld turns -7 into -0007. With false,
// spaces pad instead, and without a width nothing is padded.
TEST(NumberText, IntegersLikePrintf) {
  char text[32];
  char expected[64];
  for (int64_t v :
       {0LL, 7LL, -7LL, 99LL, 120LL, -3LL, 12345LL, -12345LL, 2147483647LL, -2147483648LL}) {
    std::snprintf(expected, sizeof expected, "%05lld", static_cast<long long>(v));
    EXPECT_EQ(std::string(text, FormatInt(text, v, 5, true)), expected);
    std::snprintf(expected, sizeof expected, "%lld", static_cast<long long>(v));
    EXPECT_EQ(std::string(text, FormatInt(text, v)), expected);
    std::snprintf(expected, sizeof expected, "%3lld", static_cast<long long>(v));
    EXPECT_EQ(std::string(text, FormatInt(text, v, 3, false)), expected);
  }
}

// Ten spaces, longitude then latitude at nine decimals, altitude at six, then CRLF. The first case
// shows a negative altitude written as zero.
TEST(KmlCoordinateLine, TemplateOfAPoint) {
  char line[kKmlCoordinateLineMax];
  EXPECT_EQ(std::string(line, FormatKmlCoordinateLine(line, 139.75, 35.5, -3.0)),
            "          139.750000000,35.500000000,0.000000\r\n");
  EXPECT_EQ(std::string(line, FormatKmlCoordinateLine(line, -81.921650, 28.420442, 25.5)),
            "          -81.921650000,28.420442000,25.500000\r\n");
}

}  // namespace
}  // namespace tv
