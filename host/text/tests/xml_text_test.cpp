// The host's texts for XML files: numbers byte for byte as the C library
// prints them, times as its calendar gives them, the values GPX files hold,
// and escaping.
#include "host/text/xml_text.h"

#include <gtest/gtest.h>
#include <time.h>

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using tavrel::IsoTimeText;
using tavrel::kMaxDecimals;
using tavrel::kMaxNumberChars;

// Formats v through PutFixed into a buffer of kMaxNumberChars and keeps only the characters
// PutFixed reports writing, so no terminator is assumed.
std::string Fixed(double v, int decimals) {
  std::vector<char> text(kMaxNumberChars);
  return std::string(text.data(), tavrel::PutFixed(text.data(), v, decimals));
}

// The reference text: the first snprintf, given a null buffer, only measures the length n, and the
// second writes into n + 1 bytes. This fits any size, so DBL_MAX at 20 decimals, which is over 300
// characters, still works.
std::string Printf(double v, int decimals) {
  const int n = std::snprintf(nullptr, 0, "%.*f", decimals, v);
  std::vector<char> text(static_cast<size_t>(n) + 1);
  std::snprintf(text.data(), text.size(), "%.*f", decimals, v);
  return std::string(text.data(), static_cast<size_t>(n));
}

// Like Fixed, but for the float form: the length PutShortest returns bounds the string.
std::string Shortest(float v) {
  char text[kMaxNumberChars];
  return std::string(text, tavrel::PutShortest(text, v));
}

// Each edge is compared at every decimal count. Halves such as 0.5 and 2.5 at 0 decimals, and
// 9.9999999995 at 9, check that ties and carries round as printf rounds them. DBL_MAX, DBL_MIN and
// the smallest denormal check the longest and the most zero-filled texts.
TEST(XmlText, FixedNumbersAreThoseOfPrintfByteForByte) {
  const double edges[] = {0.0,
                          -0.0,
                          0.5,
                          1.5,
                          2.5,
                          -2.5,
                          0.125,
                          1e-10,
                          -1e-10,
                          5e-10,
                          0.0000000005,
                          0.1,
                          47.03,
                          -33.5,
                          9.9999999995,
                          179.9999999999999,
                          123456789.987654321,
                          1e15,
                          1e22,
                          DBL_MAX,
                          -DBL_MAX,
                          DBL_MIN,
                          std::numeric_limits<double>::denorm_min()};
  for (int decimals : {0, 1, 3, 6, 9, kMaxDecimals}) {
    for (double v : edges) {
      // A failing case shows its value to 20 decimals, since the default text of a double hides
      // the digits that decide the rounding.
      SCOPED_TRACE(Printf(v, 20));
      EXPECT_EQ(Fixed(v, decimals), Printf(v, decimals));
    }
  }
  // Latitudes and longitudes of IGC fixes (thousandths of a minute), and
  // numbers of every size.
  for (int k = -10800000; k <= 10800000; k += 997) {
    // k / 60000 turns thousandths of a minute into degrees, so k = 10800000 gives 180. A step of
    // 997 visits about 21,700 values between -180 and 180.
    const double v = k / 60000.0;
    // ASSERT stops at the first mismatch rather than reporting thousands of them.
    ASSERT_EQ(Fixed(v, 9), Printf(v, 9)) << k;
  }
  // The fixed seed makes every run draw the same numbers, so a failure can be repeated.
  std::mt19937_64 random(12);
  std::uniform_real_distribution<double> mantissa(-1, 1);
  std::uniform_int_distribution<int> exponent(-30, 30);
  for (int i = 0; i < 100000; ++i) {
    // ldexp(m, e) is m · 2^e, so magnitudes run from far below 2^-30 up to just under 2^30.
    const double v = std::ldexp(mantissa(random), exponent(random));
    // The 30-decimal text shows the exact binary value when a case lies near a rounding tie.
    ASSERT_EQ(Fixed(v, 9), Printf(v, 9)) << Printf(v, 30);
    ASSERT_EQ(Fixed(v, 3), Printf(v, 3)) << Printf(v, 30);
  }
}

// FLT_MAX and the smallest denormal force the longest exponent-free texts, with many digits before
// or after the point. Reading each text back with strtof must give the same float.
TEST(XmlText, ShortestFloatReadsBackWithoutAnExponent) {
  std::vector<float> values = {0.0f,  -0.0f,    1.0f,    2080.0f,
                               -3.0f, 1001.25f, 0.1f,    123.456f,
                               1e-7f, FLT_MAX,  FLT_MIN, std::numeric_limits<float>::denorm_min()};
  std::mt19937 random(3);
  std::uniform_real_distribution<float> heights(-500.0f, 9000.0f);
  // Adds 10,000 seeded values drawn from -500 to 9000.
  for (int i = 0; i < 10000; ++i) values.push_back(heights(random));
  for (float v : values) {
    const std::string text = Shortest(v);
    SCOPED_TRACE(text);
    EXPECT_EQ(text.find_first_of("eE"), std::string::npos);
    // Compared with ==, so -0.0f and 0.0f count as equal here, and the sign of zero is not
    // checked.
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), v);
  }
  // Shortest means no ".0" for whole numbers and 0.1f as "0.1", not its longer exact decimal.
  EXPECT_EQ(Shortest(2080.0f), "2080");
  EXPECT_EQ(Shortest(1001.25f), "1001.25");
  EXPECT_EQ(Shortest(0.1f), "0.1");
}

// The times are out of order and repeat 1784025000 back to back. This makes the day IsoTimeText
// keeps from the last call be reused, moved forward and moved back. Negative times and INT32_MIN
// check dates before the epoch.
TEST(XmlText, TimesAreTheCalendarsInAnyOrder) {
  const int64_t times[] = {0,          -1,         INT32_MIN,   INT32_MAX,  631065600,
                           951782399,  951782400,  951868800,   1784025000, 1784025000,
                           1784111399, 1784025001, -2208988800, 4102444800};
  IsoTimeText text;  // one, so that its day kept from the last time is tried
  for (int64_t t : times) {
    const time_t tt = static_cast<time_t>(t);
    struct tm fields;
    char expected[32];
    // Stops if gmtime_r cannot represent a time on this platform, since there would be no expected
    // text.
    ASSERT_NE(gmtime_r(&tt, &fields), nullptr);
    std::strftime(expected, sizeof expected, "%Y-%m-%dT%H:%M:%SZ", &fields);
    // Put returns the length it wrote; the buffer is kChars and gets no terminator.
    char out[IsoTimeText::kChars];
    EXPECT_EQ(std::string(out, text.Put(out, t)), expected) << t;
  }
}

// The accepted cases cover these forms: surrounding whitespace; no zone, read as UTC; a fraction,
// dropped, so .999 gives the same second; offsets, subtracted; and 24:00:00 as the next midnight,
// 48600 s after 10:30. 2000 is a leap year; 2026 and 1900 are not.
TEST(XmlText, DateTimesOfGpxFiles) {
  const struct {
    const char* text;
    int64_t unixSeconds;  // -1: not a date and time
  } cases[] = {
      {"2026-07-14T10:30:00Z", 1784025000},
      {" 2026-07-14T10:30:00Z\n", 1784025000},
      {"2026-07-14T10:30:00", 1784025000},
      {"2026-07-14T10:30:00.999Z", 1784025000},
      {"2026-07-14T12:30:00+02:00", 1784025000},
      {"2026-07-14T00:30:00-10:00", 1784025000},
      {"2026-07-14T24:00:00Z", 1784073600},
      {"2000-02-29T00:00:00Z", 951782400},
      {"1901-12-13T20:45:52Z", INT32_MIN},
      {"2026-07-14 10:30:00Z", -1},
      {"2026-07-14T10:30Z", -1},
      {"2026-7-14T10:30:00Z", -1},
      {"2026-07-14T10:30:00.Z", -1},
      {"2026-07-14T10:30:00+0200", -1},
      {"2026-07-14T10:30:00z", -1},
      {"2026-07-14T10:30:00Z junk", -1},
      {"2026-07-14T24:00:01Z", -1},
      {"2026-07-14T10:60:00Z", -1},
      {"2026-00-14T10:30:00Z", -1},
      {"2026-02-29T10:30:00Z", -1},
      {"1900-02-29T10:30:00Z", -1},
      {"", -1},
  };
  // Each alone, then all in a row through one reader, which keeps the day
  // of the last date read: twice, so that each case follows another date.
  tavrel::XmlDateTimeReader reader;
  for (int pass = 0; pass < 3; ++pass) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.text);
      int64_t t = 0;
      const bool ok =
          pass == 0 ? tavrel::XmlDateTimeReader().Parse(c.text, &t) : reader.Parse(c.text, &t);
      // -1 marks rejection, so no case can expect the instant one second before the epoch.
      EXPECT_EQ(ok, c.unixSeconds != -1);
      if (ok) {
        EXPECT_EQ(t, c.unixSeconds);
      }
    }
  }
}

// Leading signs, whitespace, bare points and exponents are accepted. Commas, nan, inf, hex,
// trailing units and out-of-range exponents are refused. 9007199254740993 is 2^53 + 1, which no
// double holds, so it must round as the compiler rounds the same literal.
TEST(XmlText, DecimalsOfGpxFiles) {
  const struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"47.5", true, 47.5},
      {"+7.25", true, 7.25},
      {"-0.5", true, -0.5},
      {" 1001.25\t", true, 1001.25},
      {".5", true, 0.5},
      {"1e3", true, 1000},
      {"1,5", false, 0},
      {"", false, 0},
      {"+", false, 0},
      {"+-1", false, 0},
      {"nan", false, 0},
      {"inf", false, 0},
      {"1e999", false, 0},
      {"0x10", false, 0},
      {"12 m", false, 0},
      {"47.000000000", true, 47},
      {"-179.123456789", true, -179.123456789},
      {"0.1", true, 0.1},
      {"-0", true, -0.0},
      {"5.", true, 5},
      {"-.5", true, -0.5},
      {"1.2.3", false, 0},
      {"-", false, 0},
      {"9007199254740993", true, 9007199254740993.0},
      {"12345678901234567890.5", true, 12345678901234567890.5},
      {"1.00000000000000000000001", true, 1.00000000000000000000001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    double v = 0;
    EXPECT_EQ(tavrel::ParseXmlDecimal(c.text, &v), c.ok);
    if (c.ok) {
      EXPECT_EQ(v, c.value);
    }
  }
}

// Decimals of the forms GPS files write read as from_chars reads them,
// to the last bit.
TEST(XmlText, DecimalsReadAsFromCharsDoes) {
  std::mt19937_64 next(12345);
  for (int i = 0; i < 100000; ++i) {
    // Takes the top 5 bits of a 64-bit draw, so the count runs from 0 to 31.
    const int decimals = static_cast<int>(next() >> 59);  // 0 to 31
    // The top 53 bits minus 2^52 give a whole number in [-2^52, 2^52). Dividing by 2^0 to 2^63
    // keeps it exact, so snprintf's text is the full value, cut to the decimal count.
    const double v = static_cast<double>(static_cast<int64_t>(next() >> 11) - (int64_t{1} << 52)) /
                     static_cast<double>(int64_t{1} << (next() >> 58));
    // The longest text is a sign, 16 digits, a point and 31 decimals, far below 400 bytes.
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    double want = 0, got = 0;
    std::from_chars(text, text + std::strlen(text), want);
    ASSERT_TRUE(tavrel::ParseXmlDecimal(text, &got)) << text;
    // memcmp compares bits, so the sign of zero and the last bit must match, which == would not
    // check.
    ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << text;
  }
}

// The five markup characters become entities, while tab, newline and carriage return pass. NUL and
// other control bytes are dropped. Each byte of an invalid or cut sequence becomes one replacement
// sequence, and a valid 4-byte sequence is kept.
TEST(XmlText, EscapedTextIsFitForXml) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"Caf\xC3\xA9 & <bar> \"x\" 'y'",
       "Caf\xC3\xA9 &amp; &lt;bar&gt; &quot;x&quot; &apos;y&apos;"},
      {"tab\tline\ncr\r", "tab\tline\ncr\r"},
      {std::string("nul\0bell\x07", 9), "nulbell"},
      {"caf\xE9!", "caf\xEF\xBF\xBD!"},                          // a Latin-1 byte
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // an overlong '/'
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {"\xEF\xBF\xBE", ""},                                      // U+FFFE, no character
      {"\xF0\x9F\xAA\x82", "\xF0\x9F\xAA\x82"},                  // beyond the BMP
      {"cut \xE2\x82", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(tavrel::XmlEscaped(c.in), c.out);
  }
}

}  // namespace
