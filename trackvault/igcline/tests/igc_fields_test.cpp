#include "tvigcline/igc_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using tv::igc::FieldDouble;
using tv::igc::FieldInt;

// Every field converts exactly as atoi and atof convert the same text.
TEST(IgcFields, EqualTheStandardConversions) {
  const char* fields[] = {"00000", "12345", "99999", "0",    "-0012", "-1",    "+12",  " 123",
                          "12a45", "",      "abc",   "0x1F", "1e3",   "1.5",   "inf",  "nan",
                          "   ",   "-",     "0009",  "5 5",  "\t7",   "-0000", "1E-2", ".5"};
  for (const char* text : fields) {
    SCOPED_TRACE(std::string("field \"") + text + "\"");
    const size_t width = std::strlen(text);
    const std::string line = std::string("x") + text + "yyyy";  // field at 1, text follows
    EXPECT_EQ(std::atoi(text), FieldInt(line, 1, width));
    const double expected = std::atof(text);
    const double got = FieldDouble(line, 1, width);
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(got));
    } else {
      EXPECT_EQ(0, std::memcmp(&expected, &got, sizeof got)) << expected << " vs " << got;
    }
  }
}

TEST(IgcFields, FieldEndsAtTheLineEndOrANul) {
  const std::string line(
      "B12\0"
      "45",
      6);
  EXPECT_EQ(12, FieldInt(line, 1, 4));      // stops at the NUL
  EXPECT_EQ(45, FieldInt(line, 4, 5));      // cut at the line end
  EXPECT_EQ(0, FieldInt(line, 9, 2));       // wholly past the end
  EXPECT_EQ(0.0, FieldDouble(line, 6, 3));  // starts at the end
}

}  // namespace
