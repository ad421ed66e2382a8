// The exports as a host calls them: what counts as a fix, what is refused,
// and a route that tells its score.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "flight_fixes.h"
#include "scorepath/scorepath.h"

namespace {

using scorepath::test::Scored;
using scorepath::test::TriangleFlight;

// Each bad input maps to its own code: bad positions, too few counted fixes, unknown options and
// null or negative arguments.
TEST(ScorepathExportsTest, RefusesWhatItCannotScore) {
  const std::vector<ScorepathFix> good = TriangleFlight(45.0, 6.0);
  std::vector<ScorepathFix> nan = good;
  nan[3].latitude = std::numeric_limits<double>::quiet_NaN();
  std::vector<ScorepathFix> offGlobe = good;
  offGlobe[3].longitude = 180.5;
  std::vector<ScorepathFix> fewValid = good;
  // Only fixes 0 to 3 stay valid, which the test expects to fall below the minimum the export
  // needs.
  for (size_t i = 4; i < fewValid.size(); ++i) fewValid[i].valid = 0;
  std::vector<ScorepathFix> fewTimes = good;
  // Each fix gets the start time plus its index divided by 8. The 31 fixes of one lap then share 4
  // distinct times, and the repeats are dropped.
  for (ScorepathFix& f : fewTimes) f.time = good[0].time + (&f - fewTimes.data()) / 8;
  // The 0.0 time limit is what Scored passes, and the later tests treat it as no limit.
  const ScorepathOptions ok{SCOREPATH_XCONTEST, SCOREPATH_FCC, 0.0};
  struct Case {
    const char* what;
    const std::vector<ScorepathFix>* fixes;
    ScorepathOptions options;
    int32_t done;
  };
  // Rules number 2 lies just past the two rules RulesOf knows, which are 0 and 1.
  const Case cases[] = {
      {"a NaN latitude", &nan, ok, SCOREPATH_BAD_FIX},
      {"a longitude off the globe", &offGlobe, ok, SCOREPATH_BAD_FIX},
      {"4 valid fixes", &fewValid, ok, SCOREPATH_TOO_FEW_FIXES},
      {"4 distinct times", &fewTimes, ok, SCOREPATH_TOO_FEW_FIXES},
      {"unknown rules", &good, {2, SCOREPATH_FCC, 0.0}, SCOREPATH_BAD_ARGUMENT},
      {"unknown distance", &good, {SCOREPATH_FFVL, 7, 0.0}, SCOREPATH_BAD_ARGUMENT},
      {"negative time limit", &good, {SCOREPATH_FFVL, SCOREPATH_FCC, -1.0}, SCOREPATH_BAD_ARGUMENT},
      {"NaN time limit",
       &good,
       {SCOREPATH_FFVL, SCOREPATH_FCC, std::numeric_limits<double>::quiet_NaN()},
       SCOREPATH_BAD_ARGUMENT},
  };
  for (const Case& c : cases) {
    ScorepathResult result;
    EXPECT_EQ(ScoreFlight_TVSP(c.fixes->data(), static_cast<int32_t>(c.fixes->size()), &c.options,
                               &result),
              c.done)
        << c.what;
    // Every code the export returned here, refusals included, has a text.
    EXPECT_NE(ScoreErrorText_TVSP(c.done), nullptr);
  }
  ScorepathResult result;
  // Null pointers and a negative count are refused as bad arguments rather than read.
  EXPECT_EQ(ScoreFlight_TVSP(nullptr, 5, &ok, &result), SCOREPATH_BAD_ARGUMENT);
  EXPECT_EQ(ScoreFlight_TVSP(good.data(), -1, &ok, &result), SCOREPATH_BAD_ARGUMENT);
  EXPECT_EQ(ScoreFlight_TVSP(good.data(), 5, nullptr, &result), SCOREPATH_BAD_ARGUMENT);
  EXPECT_EQ(ScoreFlight_TVSP(good.data(), 5, &ok, nullptr), SCOREPATH_BAD_ARGUMENT);
  // The FFVL rules list only the FAI and free triangles, so a closed FAI triangle has no name
  // there.
  EXPECT_EQ(ScoreTypeName_TVSP(SCOREPATH_FFVL, SCOREPATH_CLOSED_FAI_TRIANGLE), nullptr);
  EXPECT_EQ(ScoreRulesName_TVSP(5), nullptr);
}

TEST(ScorepathExportsTest, ScoresOnlyValidFixesOnceATime) {
  const std::vector<ScorepathFix> flight = TriangleFlight(45.0, 6.0);
  const ScorepathResult plain = Scored(flight, SCOREPATH_XCONTEST);
  // A far fix marked invalid, and repeats of each fix's time far away, change nothing.
  std::vector<ScorepathFix> noisy;
  for (const ScorepathFix& f : flight) {
    noisy.push_back(f);
    // The valid duplicate shares its time with the fix just kept, so it is dropped though it lies
    // 3 degrees away.
    noisy.push_back({f.time, f.latitude + 3.0, f.longitude, 1, 0});
  }
  // The invalid fix lands between fix 2 and its duplicate. Being skipped, it leaves the last kept
  // time unchanged, so that duplicate is still dropped.
  noisy.insert(noisy.begin() + 5, {flight[4].time + 1, 60.0, 20.0, 0, 0});
  const ScorepathResult same = Scored(noisy, SCOREPATH_XCONTEST);
  EXPECT_EQ(same.score, plain.score);
  EXPECT_EQ(same.type, plain.type);
  EXPECT_EQ(same.fixes_counted, static_cast<int32_t>(flight.size()));
  // The route's points name the caller's fixes.
  for (const ScorepathPoint& p : same.points) {
    // p.input indexes the caller's noisy array, not the counted track.
    EXPECT_EQ(noisy[static_cast<size_t>(p.input)].time, p.time);
    EXPECT_EQ(noisy[static_cast<size_t>(p.input)].latitude, p.latitude);
  }
}

TEST(ScorepathExportsTest, ScoresAcrossTheAntimeridianAsAnywhereElse) {
  for (int32_t rules : {SCOREPATH_XCONTEST, SCOREPATH_FFVL}) {
    const ScorepathResult alps = Scored(TriangleFlight(-16.0, 6.0), rules);
    // Here the flight's longitudes wrap past 180, and PrepareTrack unwraps them, so the same shape
    // must score the same.
    const ScorepathResult fiji = Scored(TriangleFlight(-16.0, 179.9), rules);
    EXPECT_GT(alps.score, 50.0);
    EXPECT_EQ(fiji.score, alps.score);
    EXPECT_EQ(fiji.type, alps.type);
  }
}

TEST(ScorepathExportsTest, ATimeLimitGivesTheBestFoundAndItsBound) {
  const std::vector<ScorepathFix> flight = TriangleFlight(45.0, 6.0, 20);
  // A tiny limit over 20 laps stops the search before it can prove its route best.
  const ScorepathOptions hurried{SCOREPATH_XCONTEST, SCOREPATH_FCC, 1e-6};
  ScorepathResult result;
  ASSERT_EQ(ScoreFlight_TVSP(flight.data(), static_cast<int32_t>(flight.size()), &hurried, &result),
            SCOREPATH_OK);
  EXPECT_EQ(result.optimal, 0);
  EXPECT_GE(result.upper_bound, result.score);
  // A limit too long for the clock is no limit.
  const ScorepathResult unlimited = Scored(flight, SCOREPATH_XCONTEST);
  // Limits too large for the clock, infinity included, must behave like 0.0 and give the unlimited
  // optimum.
  for (double limit : {1e10, 1e300, std::numeric_limits<double>::infinity()}) {
    const ScorepathOptions patient{SCOREPATH_XCONTEST, SCOREPATH_FCC, limit};
    ASSERT_EQ(
        ScoreFlight_TVSP(flight.data(), static_cast<int32_t>(flight.size()), &patient, &result),
        SCOREPATH_OK);
    EXPECT_EQ(result.optimal, 1) << limit;
    EXPECT_EQ(result.score, unlimited.score) << limit;
  }
}

}  // namespace
