// Centering detection: course and turn rate, the filter of jumps through
// north, the 7-sample average, the episode marks and the circle counts.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../src/flight_data.h"
#include "soarscope/soarscope.h"
#include "test_flights.h"

namespace {

using soarscope::test::FlightBuilder;

// One sample's intermediate values in the order GetDebugDataFlightData writes them.
struct Debug {
  double course, turn_rate, filtered, smoothed;
  int32_t status;
};

// An index outside the last analysis gives all zeros.
Debug DebugAt(int32_t i) {
  Debug d{};
  GetDebugDataFlightData(i, &d.course, &d.turn_rate, &d.filtered, &d.smoothed, &d.status);
  return d;
}

class CenteringTest : public testing::Test {
 protected:
  // The settings live in the process-wide state, so each test sets them again.
  void SetUp() override { SetCenteringThresholdFlightData(2.0, 45.0); }
};

// A steady circle of 20 s a turn logged every second: 18 degrees per second,
// status 1 then 2, passes through north of about -342 filtered back to 18.
TEST_F(CenteringTest, SteadyCirclesBothWays) {
  // Marks carry the sense as their sign, so sense 1 expects +1/+2/+3 and the cw count, -1 the
  // mirror; a 20 s turn gives 360/20 = 18 deg/s, and a pass through north about 9 - 351 = -342.
  for (int sense : {1, -1}) {
    SCOPED_TRACE(sense);
    soarscope::test::Analyse(FlightBuilder()
                                 .Straight(60, 90, 10)
                                 .Circle(200, 20, sense, 0, 0, 2)
                                 .Straight(60, 90, 10)
                                 .points());
    int32_t first = -1, last = -1, jumps = 0;
    for (int32_t i = 0; i < GetFlightDataCount(); ++i) {
      Debug d = DebugAt(i);
      if (d.status == sense && first < 0) first = i;
      if (d.status == 3 * sense) last = i;
      if (std::fabs(d.turn_rate) > 45.0) {
        ++jumps;
        EXPECT_NEAR(d.turn_rate, -342.0 * sense, 1.0) << i;
        EXPECT_NEAR(d.filtered, 18.0 * sense, 0.1) << i;
      }
    }
    ASSERT_GT(first, 50);
    ASSERT_GT(last, first);
    EXPECT_LT(first, 70);
    EXPECT_GT(last, 250);
    // Every sample strictly between the first and last mark must be inside the episode.
    for (int32_t i = first + 1; i < last; ++i) EXPECT_EQ(DebugAt(i).status, 2 * sense) << i;
    EXPECT_EQ(jumps, 10);
    EXPECT_EQ(sense > 0 ? GetCWCenteringCountFlightData() : GetCCWCenteringCountFlightData(), 10);
    EXPECT_EQ(sense > 0 ? GetCCWCenteringCountFlightData() : GetCWCenteringCountFlightData(), 0);
  }
}

// Only two passes through north, fewer than three, so RemoveShortEpisodes clears the episode and
// no climb is found.
TEST_F(CenteringTest, FewerThanThreePassesThroughNorthIsNoEpisode) {
  soarscope::test::Analyse(FlightBuilder()
                               .Straight(60, 90, 10)
                               .Circle(45, 20, 1, 0, 0, 2)
                               .Straight(60, 180, 10)
                               .points());
  for (int32_t i = 0; i < GetFlightDataCount(); ++i) EXPECT_EQ(GetCenteringStatusFlightData(i), 0);
  EXPECT_EQ(GetCWCenteringCountFlightData(), 2);  // counted whatever the status
  EXPECT_EQ(GetClimbCountFlightData(), 0);
}

TEST_F(CenteringTest, FirstAndLastSamplesAndTheAverage) {
  soarscope::test::Analyse(FlightBuilder().Circle(120, 20, 1, 3, 0, 2).points());
  int32_t n = GetFlightDataCount();
  // Sample 0 copies sample 1's course, so sample 1's turn rate is (c1 - c0)/dt = 0, and sample 0
  // copies that 0.
  EXPECT_EQ(DebugAt(0).course, DebugAt(1).course);
  EXPECT_EQ(DebugAt(0).turn_rate, 0.0);
  EXPECT_EQ(DebugAt(1).turn_rate, 0.0);
  for (int32_t i : {0, 1, 2, n - 3, n - 2, n - 1}) EXPECT_EQ(DebugAt(i).smoothed, 0.0) << i;
  // Sample n - 3 is left out: its smoothed value is 0, so it may carry the episode's end mark.
  for (int32_t i : {0, 1, 2, n - 2, n - 1}) EXPECT_EQ(DebugAt(i).status, 0) << i;
  for (int32_t c = 3; c + 4 <= n; ++c) {
    double sum = 0.0;
    for (int32_t k = c - 3; k <= c + 3; ++k) sum += DebugAt(k).filtered;
    // Exact equality holds because the sum is built in the same order and multiplied by the same
    // constant.
    ASSERT_EQ(DebugAt(c).smoothed, sum * 0.14285714285714285) << c;
  }
}

// Below seven samples no average is formed, smoothed stays 0 and nothing reaches the threshold.
TEST_F(CenteringTest, FewerThanSevenSamplesNeverCentre) {
  for (int n = 1; n < 7; ++n) {
    SCOPED_TRACE(n);
    std::vector<soarscope::test::Point> p = FlightBuilder().Circle(n, 6, 1, 0, 0, 1).points();
    soarscope::test::Analyse(p);
    for (int32_t i = 0; i < n; ++i) EXPECT_EQ(DebugAt(i).status, 0);
  }
}

// Step functions on hand-made turn rates.
TEST(CenteringStepsTest, FilterLooksBackForASoundValue) {
  // Trace: -350 at 5 takes 12 from 4; 6 skips 5 (-350) for 4; 46 at 8 takes 13 from 7; 50 at 10
  // skips 45 and 46 for 13; ends 0 and 11 are never filtered.
  soarscope::Records r(12);
  const double kRates[] = {0, 0, 10, 11, 12, -350, -350, 13, 46, 45, 50, 0};
  for (size_t i = 0; i < r.size(); ++i) r[i].turn_rate = kRates[i];
  soarscope::FilterAndSmooth(r, 45.0);
  EXPECT_EQ(r[5].filtered, 12.0);
  EXPECT_EQ(r[6].filtered, 12.0);
  EXPECT_EQ(r[8].filtered, 13.0);
  EXPECT_EQ(r[9].filtered, 45.0);   // equal to the limit passes unchanged
  EXPECT_EQ(r[10].filtered, 13.0);  // 45 is not strictly below the limit
  EXPECT_EQ(r[0].filtered, 0.0);
  EXPECT_EQ(r[11].filtered, 0.0);
}

// For indices up to 8 the look-back stops above index 1, so sample 1's 10 is never used and both
// jumps keep 0.
TEST(CenteringStepsTest, FilterFindsNothingInTheFirstSamples) {
  soarscope::Records r(5);
  const double kRates[] = {10, 10, 100, 100, 0};
  for (size_t i = 0; i < r.size(); ++i) r[i].turn_rate = kRates[i];
  soarscope::FilterAndSmooth(r, 45.0);
  EXPECT_EQ(r[2].filtered, 0.0);  // only samples from index 2 on may stand in
  EXPECT_EQ(r[3].filtered, 0.0);
}

// Turn rate 30 stops each trim at once, so the marks at 5 (+3) and 7 (-3) stay where MarkCentering
// put them.
TEST(CenteringStepsTest, ThresholdIsInclusiveBothWays) {
  soarscope::Records r(9);
  const double kSmoothed[] = {0, 0, 0, 2.0, 2.0, 0, -2.0, 0, 0};
  for (size_t i = 0; i < r.size(); ++i) {
    r[i].smoothed = kSmoothed[i];
    r[i].turn_rate = 30.0;  // no trimming
  }
  soarscope::MarkCentering(r, 2.0);
  const int kWant[] = {0, 0, 0, 1, 2, 3, -1, -3, 0};
  for (size_t i = 0; i < r.size(); ++i) EXPECT_EQ(r[i].centering, kWant[i]) << i;
}

// At 7 the end mark walks back over 7 and 6 (turn 1 < 2) and stops at 5 (turn 9); 4 still holds 2,
// so the episode stays.
TEST(CenteringStepsTest, EndMarkMovesBackOverSamplesThatHardlyTurn) {
  soarscope::Records r(10);
  const double kSmoothed[] = {0, 0, 5, 5, 5, 5, 5, 0, 0, 0};
  const double kTurn[] = {0, 0, 9, 9, 9, 9, 1, 1, 0, 0};
  for (size_t i = 0; i < r.size(); ++i) {
    r[i].smoothed = kSmoothed[i];
    r[i].turn_rate = kTurn[i];
  }
  soarscope::MarkCentering(r, 2.0);
  const int kWant[] = {0, 0, 1, 2, 2, 3, 0, 0, 0, 0};
  for (size_t i = 0; i < r.size(); ++i) EXPECT_EQ(r[i].centering, kWant[i]) << i;
}

// The end mark moves from 5 to 3 and stops at turn -9; sample 2 has no mark, so sample 3 is
// cleared too.
TEST(CenteringStepsTest, EpisodeTrimmedToItsStartIsDropped) {
  soarscope::Records r(8);
  const double kSmoothed[] = {0, 0, 0, -5, -5, 0, 0, 0};
  const double kTurn[] = {0, 0, 9, -9, 1, 1, 0, 0};
  for (size_t i = 0; i < r.size(); ++i) {
    r[i].smoothed = kSmoothed[i];
    r[i].turn_rate = kTurn[i];
  }
  soarscope::MarkCentering(r, 2.0);
  for (size_t i = 0; i < r.size(); ++i) EXPECT_EQ(r[i].centering, 0) << i;
}

}  // namespace
