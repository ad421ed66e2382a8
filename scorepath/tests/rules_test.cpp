// Rounding and the contests' types: the cases where a careless reading of
// the rules gives another score.
#include "rules.h"

#include <gtest/gtest.h>

#include "rounding.h"

namespace scorepath {
namespace {

// Hundredths rounds the double's exact binary value half up, not its decimal spelling. 1.005 is
// stored a little below 1.005, so it gives 100. 0.125 is stored exactly, so it is a true half and
// goes up to 13.
TEST(RoundingTest, RoundsHalfUpOnTheExactBinaryValue) {
  struct Case {
    double x;
    int64_t hundredths;
  };
  const Case cases[] = {
      {0.125, 13},   // exactly half: up (printf gives 0.12)
      {1.005, 100},  // 1.00499999999999989...: down
      {0.005, 1},    // 0.005000000000000000104...: up
      {28.000000000000004, 2800},
      {2.675, 267},  // 2.67499999999999982...
      {0.0, 0},
      {99.995, 10000},     // 99.99500000000000454...
      {1234.565, 123457},  // 1234.56500000000005...
  };
  for (const Case& c : cases) EXPECT_EQ(Hundredths(c.x), c.hundredths) << c.x;
}

// Legs and closing are in hundredths of a kilometre: 2800 is 28.00 km.
struct TriangleCase {
  const char* what;
  int32_t rules;
  int64_t legs[3];
  int64_t closing;
  int64_t score;  // -1: no type takes it
  int32_t type;
};

// The expected scores follow from the legs' sum less the closing, times a factor per type. For
// example, 10000 gives 14000 free and 16002 FAI on 10001. (10000 − 501) × 1.4 is 13298.6, which
// rounds up to 13299. FFVL's long case is (20000 − 1000) × 1.2 = 22800.
TEST(RulesTest, ScoresEachTriangleByTheBestTypeThatTakesIt) {
  const TriangleCase cases[] = {
      {"a 28.00 km leg of 100.00 km is not FAI",
       SCOREPATH_XCONTEST,
       {2800, 3600, 3600},
       0,
       14000,
       SCOREPATH_CLOSED_FREE_TRIANGLE},
      {"28.01 of 100.01 is FAI",
       SCOREPATH_XCONTEST,
       {2801, 3600, 3600},
       0,
       16002,
       SCOREPATH_CLOSED_FAI_TRIANGLE},
      {"closing of exactly 5 % is closed",
       SCOREPATH_XCONTEST,
       {3400, 3300, 3300},
       500,
       15200,
       SCOREPATH_CLOSED_FAI_TRIANGLE},
      {"closing just over 5 % is open",
       SCOREPATH_XCONTEST,
       {3400, 3300, 3300},
       501,
       13299,
       SCOREPATH_FAI_TRIANGLE},
      {"closing over 20 % is no triangle", SCOREPATH_XCONTEST, {3400, 3300, 3300}, 2001, -1, -1},
      {"ffvl: 3 km closing is free",
       SCOREPATH_FFVL,
       {3400, 3300, 3300},
       300,
       14000,
       SCOREPATH_FAI_TRIANGLE},
      {"ffvl: over 3 km costs all of it",
       SCOREPATH_FFVL,
       {3400, 3300, 3300},
       301,
       13579,
       SCOREPATH_FAI_TRIANGLE},
      {"ffvl: 5 % of a long triangle",
       SCOREPATH_FFVL,
       {10000, 5000, 5000},
       1000,
       22800,
       SCOREPATH_FREE_TRIANGLE},
      {"ffvl: just over 5 % of a long triangle", SCOREPATH_FFVL, {10000, 5000, 5000}, 1001, -1, -1},
  };
  for (const TriangleCase& c : cases) {
    const TriangleScore scored = ScoreTriangle(*RulesOf(c.rules), c.legs, c.closing);
    EXPECT_EQ(scored.score, c.score) << c.what;
    // A score of -1 carries no type, so the type is compared only when some type took the
    // triangle.
    if (c.score >= 0) {
      EXPECT_EQ(scored.type, c.type) << c.what;
    }
  }
}

// The same legs go in as both leg arguments. Each closing sits on either side of the 3 km, 5 % and
// 20 % limits of the cases above (300/301, 500/501, 2000/2001).
TEST(RulesTest, BoundsAreNeverBelowTheScoreOfWhatTheyBound) {
  const int64_t legs[3] = {2801, 3600, 3600};
  for (int32_t rules : {SCOREPATH_XCONTEST, SCOREPATH_FFVL}) {
    for (int64_t closing : {0, 299, 300, 301, 500, 501, 2000, 2001}) {
      const TriangleScore scored = ScoreTriangle(*RulesOf(rules), legs, closing);
      EXPECT_GE(TriangleUpperBound(*RulesOf(rules), legs, legs, closing), scored.score);
    }
  }
}

}  // namespace
}  // namespace scorepath
