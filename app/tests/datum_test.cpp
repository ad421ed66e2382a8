// tavrel datum as a user runs it: the table, shifts of known positions, lines
// of standard input with bad lines reported by number, and clear failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tavrel_run.h"
#include "tv/testsupport.h"

namespace {

using tavrel::test::FailedWithOneLine;
using tavrel::test::RunResult;
using tavrel::test::Tavrel;

// One converted position, parsed back from a line of the command's output.
struct Position {
  double lat, lon, height;  // degrees, degrees, metres
};

// The positions of the output lines "LAT LON HEIGHT".
std::vector<Position> Positions(const std::string& out) {
  std::vector<Position> positions;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    Position p{};
    if (std::sscanf(line.c_str(), "%lf %lf %lf", &p.lat, &p.lon, &p.height) == 3) {
      positions.push_back(p);
    }
  }
  return positions;
}

// The table starts with its tab-separated header. Exactly 125 newlines means the header plus 124
// rows, if every row ends in one. Index 121, WGS 84, has zero shifts.
TEST(TavrelDatumTest, ListShowsTheWholeTable) {
  const RunResult r = Tavrel("datum list");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.rfind("index\tname\tellipsoid\tdA\tdF\tdX\tdY\tdZ\n", 0), 0u);
  EXPECT_NE(r.out.find("\n116\tTokyo\tBessel_1841\t739.845\t1.0037483e-05\t-128\t481\t664\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("\n121\tWGS 84\tWGS 84\t0\t0\t0\t0\t0\n"), std::string::npos) << r.out;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 125);
}

// Expected positions from PROJ's geocentric translation by the datum's
// shift (cct, +proj=cart and +proj=helmert): the Molodensky formulas agree to
// centimetres.
TEST(TavrelDatumTest, KnownPositionsShiftByTheKnownAmount) {
  // --to and --from with the same datum shift in opposite directions, so their expected results
  // mirror each other. No datum, or the same datum on both sides, must give the input back
  // unchanged. A position given without a height is taken at height 0.
  const struct {
    std::string args;
    Position expected;
  } cases[] = {
      {"--to Tokyo 35.65858 139.74543 0", {35.655296330, 139.748570790, -1.677496}},
      {"--from Tokyo 35.65858 139.74543", {35.661863237, 139.742289330, 1.711038}},
      {"--to 'European 1950' 47 11 1000", {47.000877346, 11.001046396, 957.286238}},
      {"--from 'European 1950' 47 11 1000", {46.999122627, 10.998953603, 1042.716247}},
      {"47 11 1000", {47.0, 11.0, 1000.0}},
      {"--from Tokyo --to Tokyo 35.5 139.5 12", {35.5, 139.5, 12.0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const RunResult r = Tavrel("datum convert " + c.args);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<Position> out = Positions(r.out);
    ASSERT_EQ(out.size(), 1u) << r.out;
    // A degree of latitude is about 111 km, so 1e-6 degrees is about 0.11 m. The height allows 5
    // cm.
    EXPECT_NEAR(out[0].lat, c.expected.lat, 1e-6);  // about 10 cm
    EXPECT_NEAR(out[0].lon, c.expected.lon, 1e-6);
    EXPECT_NEAR(out[0].height, c.expected.height, 0.05);
  }
}

TEST(TavrelDatumTest, StandardInputReportsBadLinesByNumber) {
  tv::test::TempDir dir;
  const std::string input = dir.write("positions.txt",
                                      "35.65858 139.74543\n"
                                      "not a position\n"
                                      "\n"
                                      "# a comment\n"
                                      "35.65858,139.74543,0\n"
                                      "95 139\n"
                                      "35 139 12 7\n"
                                      "35.65858\t139.74543\t0\r\n");
  const RunResult r = Tavrel("datum convert --to Tokyo < " + input);
  // Bad lines make the run fail, yet the good lines are still converted and printed.
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("tavrel: line 2: "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("tavrel: line 6: latitude 95 is beyond 90 degrees"), std::string::npos);
  EXPECT_NE(r.out.find("tavrel: line 7: expected LAT LON [HEIGHT]"), std::string::npos);
  EXPECT_EQ(r.out.find("tavrel: line 1:"), std::string::npos);
  EXPECT_EQ(r.out.find("tavrel: line 5:"), std::string::npos);
  EXPECT_EQ(r.out.find("tavrel: line 8:"), std::string::npos);
  const std::vector<Position> out = Positions(r.out);
  ASSERT_EQ(out.size(), 3u) << r.out;
  for (const Position& p : out) {
    EXPECT_NEAR(p.lat, 35.655296330, 1e-6);
    EXPECT_NEAR(p.lon, 139.748570790, 1e-6);
  }
  // Input that ends in a comment line, with only good positions, succeeds.
  const RunResult good =
      Tavrel("datum convert --to Tokyo < " + dir.write("good.txt", "35.65858 139.74543\n# done\n"));
  EXPECT_EQ(good.status, 0) << good.out;
}

// Datum names are case-sensitive: 'tokyo' is refused while 'Tokyo' elsewhere converts.
TEST(TavrelDatumTest, BadUseGivesOneLineAndFailure) {
  const struct {
    std::string args, message;
  } cases[] = {
      {"datum", "expected 'list' or 'convert'"},
      {"datum frob", "unknown action 'frob'"},
      {"datum list extra", "datum list takes no arguments"},
      {"datum convert --to Nowhere 35 139", "unknown datum 'Nowhere'"},
      {"datum convert --from tokyo 35 139", "unknown datum 'tokyo'"},
      {"datum convert 35", "expected LAT LON [HEIGHT]"},
      {"datum convert 35 east", "not a number"},
      {"datum convert -91 0", "latitude -91 is beyond 90 degrees"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_TRUE(FailedWithOneLine(Tavrel(c.args), c.message));
  }
}

}  // namespace
