// The table loader on small texts written here: fields, numbers, odd lines.
#include "datum_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using geoshift::DatumRecord;
using geoshift::DatumTable;

struct LineCase {
  const char* line;
  const char* name;
  const char* ellipsoid;
  double dA, dF, dX, dY, dZ;  // dF as stored, already scaled
};

TEST(DatumLine, FieldsAreReadInOrder) {
  const LineCase cases[] = {
      {"Tokyo,Bessel_1841,739.845,0.10037483,-128,481,664", "Tokyo", "Bessel_1841", 739.845,
       0.10037483 * 0.0001, -128, 481, 664},
      {"Astro Beacon \"E\",International,-251,-0.14192702,145,75,-272", "Astro Beacon \"E\"",
       "International", -251, -0.14192702 * 0.0001, 145, 75, -272},
      {"Ascension Island '58,Intl,-.5,5.,0,-0,1", "Ascension Island '58", "Intl", -0.5,
       5.0 * 0.0001, 0, 0, 1},
      {"Djakarta (Batavia) 71/4 L.C.-5,E,1,2,3,4,5", "Djakarta (Batavia) 71/4 L.C.-5", "E", 1,
       2 * 0.0001, 3, 4, 5},
      // Missing fields read as empty text and zero; a number is read up to
      // the first byte that cannot continue it, text without one as zero.
      {"Lonely", "Lonely", "", 0, 0, 0, 0, 0},
      {"A,B,12", "A", "B", 12, 0, 0, 0, 0},
      {"A,B,x,,7m,,", "A", "B", 0, 0, 7, 0, 0},
      {"", "", "", 0, 0, 0, 0, 0},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    const DatumRecord r = geoshift::ParseDatumLine(c.line);
    EXPECT_EQ(r.name, c.name);
    EXPECT_EQ(r.ellipsoid, c.ellipsoid);
    EXPECT_EQ(r.shift.dA, c.dA);
    EXPECT_EQ(r.shift.dF, c.dF);
    EXPECT_EQ(r.shift.dX, c.dX);
    EXPECT_EQ(r.shift.dY, c.dY);
    EXPECT_EQ(r.shift.dZ, c.dZ);
  }
}

TEST(DatumTableLoad, OneRecordPerLineInTextOrder) {
  DatumTable table;
  ASSERT_TRUE(table.Load("A,E1,1,0,0,0,0\nB,E2,2,0,0,0,0\nC,E3,3,0,0,0,0"));
  ASSERT_EQ(table.Count(), 3);
  EXPECT_EQ(table.At(0)->name, "A");
  EXPECT_EQ(table.At(2)->ellipsoid, "E3");
  EXPECT_EQ(table.At(1)->shift.dA, 2.0);
  EXPECT_EQ(table.At(3), nullptr);
  EXPECT_EQ(table.At(-1), nullptr);
}

// A line count taken from the line feeds would promise a record more than the
// tokenizer yields for a final line feed; the table must not hold an unfilled one.
TEST(DatumTableLoad, CountsOnlyTheLinesItRead) {
  struct Case {
    const char* text;
    int32_t count;
  } cases[] = {{"A,E,0,0,0,0,0\n", 1}, {"", 0}, {"\n", 1}, {"A\n\nB", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    DatumTable table;
    ASSERT_TRUE(table.Load(c.text));
    EXPECT_EQ(table.Count(), c.count);
  }
}

TEST(DatumTableLoad, ReloadReplacesTheTable) {
  DatumTable table;
  ASSERT_TRUE(table.Load("A\nB\nC"));
  ASSERT_TRUE(table.Load("D"));
  ASSERT_EQ(table.Count(), 1);
  EXPECT_EQ(table.At(0)->name, "D");
}

TEST(DatumTableFind, ExactCaseSensitiveFirstMatch) {
  DatumTable table;
  ASSERT_TRUE(table.Load("Tokyo,E,1,0,0,0,0\nWGS 84,E,0,0,0,0,0\nTokyo,E,2,0,0,0,0"));
  EXPECT_EQ(table.Find("Tokyo"), 0);
  EXPECT_EQ(table.Find("WGS 84"), 1);
  EXPECT_EQ(table.Find("tokyo"), -1);
  EXPECT_EQ(table.Find("Tokyo "), -1);
  EXPECT_EQ(table.Find("Tok"), -1);
  EXPECT_EQ(table.Find(""), -1);
  EXPECT_EQ(table.Find(nullptr), -1);
}

}  // namespace
