// The host's JSON texts: every string comes out as valid JSON on one line
// whatever its bytes, numbers JSON cannot hold become null, and times read
// as ISO 8601 UTC.
#include "host/text/json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

TEST(JsonText, StringsAreEscapedAndValidUtf8) {
  const struct {
    std::string in, out;
  } kCases[] = {
      {"", "\"\""},
      {"flight.igc", "\"flight.igc\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"line\nend\r\ttab", "\"line\\nend\\r\\ttab\""},
      {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\\u007f\""},
      {std::string("nul\0x", 5), "\"nul\\u0000x\""},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
       "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
      // Latin-1 bytes, a sequence cut short, an overlong form, a surrogate
      // and a code point above U+10FFFF are no UTF-8.
      {"caf\xE9.igc", "\"caf\\ufffd.igc\""},
      {"end\xC3", "\"end\\ufffd\""},
      {"\xE2\x82x", "\"\\ufffd\\ufffdx\""},
      {"\xC0\xAF", "\"\\ufffd\\ufffd\""},
      {"\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\""},
      {"\xF4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},
      {"\xF4\x8F\xBF\xBF", "\"\xF4\x8F\xBF\xBF\""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.out);
    EXPECT_EQ(tavrel::JsonString(c.in), c.out);
  }
}

TEST(JsonText, NumbersThatJsonCannotHoldAreNull) {
  EXPECT_EQ(tavrel::JsonNumber(1.5), "1.5");
  EXPECT_EQ(tavrel::JsonNumber(-0.1), "-0.1");
  EXPECT_EQ(tavrel::JsonNumber(std::numeric_limits<double>::infinity()), "null");
  EXPECT_EQ(tavrel::JsonNumber(-std::numeric_limits<double>::infinity()), "null");
  EXPECT_EQ(tavrel::JsonNumber(std::nan("")), "null");
}

TEST(JsonText, TimesAreIsoUtc) {
  EXPECT_EQ(tavrel::JsonUtc(0), "\"1970-01-01T00:00:00Z\"");
  EXPECT_EQ(tavrel::JsonUtc(1784025000), "\"2026-07-14T10:30:00Z\"");
}

}  // namespace
