// The sample store and the result getters: counts, exact copies, the
// out-of-range error of GetFlightData, zeros for other bad indices, and
// which results an analysis replaces.
#include <gtest/gtest.h>

#include <stdexcept>

#include "soarscope/soarscope.h"
#include "terrameter/terrameter.h"
#include "test_flights.h"

namespace {

using soarscope::test::FlightBuilder;

// Each test starts with the same threshold and an empty sample list; ClearFlightData leaves
// earlier results in place, as a later test shows.
class StoreTest : public testing::Test {
 protected:
  void SetUp() override {
    SetCenteringThresholdFlightData(2.0, 45.0);
    ClearFlightData();
  }
};

TEST_F(StoreTest, AddCountsAndClearStartsAgain) {
  // Each add returns the new count, and after a clear counting starts again from 1.
  EXPECT_EQ(AddFlightData(47.0, 11.0, 1000.0, 10), 1);
  EXPECT_EQ(AddFlightData(47.1, 11.1, 1001.0, 11), 2);
  EXPECT_EQ(AddFlightData(47.2, 11.2, 1002.0, 12), 3);
  EXPECT_EQ(GetFlightDataCount(), 3);
  ClearFlightData();
  EXPECT_EQ(GetFlightDataCount(), 0);
  EXPECT_EQ(AddFlightData(47.0, 11.0, 1000.0, 10), 1);
}

TEST_F(StoreTest, GetFlightDataCopiesExactly) {
  // A negative time is stored as given; EXPECT_EQ checks that the doubles come back bit for bit.
  AddFlightData(47.123456789012, -11.98765432101, 1234.5678, -7);
  double lat = 0, lon = 0, alt = 0;
  int32_t t = 0;
  EXPECT_EQ(GetFlightData(0, &lat, &lon, &alt, &t), 0);
  EXPECT_EQ(lat, 47.123456789012);
  EXPECT_EQ(lon, -11.98765432101);
  EXPECT_EQ(alt, 1234.5678);
  EXPECT_EQ(t, -7);
}

TEST_F(StoreTest, GetFlightDataOutOfRangeThrowsAndWritesNothing) {
  AddFlightData(47.0, 11.0, 1000.0, 10);
  // Indices one past the end and at both extremes of int32_t.
  const int32_t kBad[] = {-1, 1, 2, INT32_MIN, INT32_MAX};
  for (int32_t index : kBad) {
    SCOPED_TRACE(index);
    // The outputs start at -5 so any write before the throw would show.
    double lat = -5, lon = -5, alt = -5;
    int32_t t = -5;
    EXPECT_THROW(GetFlightData(index, &lat, &lon, &alt, &t), std::out_of_range);
    EXPECT_EQ(lat, -5);
    EXPECT_EQ(lon, -5);
    EXPECT_EQ(alt, -5);
    EXPECT_EQ(t, -5);
  }
}

// Out-of-range indices for samples, climbs and glides make these getters return 0, unlike
// GetFlightData which throws.
TEST_F(StoreTest, OutOfRangeGettersGiveZeros) {
  soarscope::test::Analyse(FlightBuilder()
                               .Straight(60, 90, 10)
                               .Circle(200, 20, 1, 0, 0, 2)
                               .Straight(60, 90, 10)
                               .points());
  ASSERT_GT(GetClimbCountFlightData(), 0);
  ASSERT_GT(GetStraightGlideCountFlightData(), 0);
  int32_t n = GetFlightDataCount();
  const int32_t kBadSample[] = {-1, n, INT32_MAX};
  for (int32_t i : kBadSample) {
    SCOPED_TRACE(i);
    EXPECT_EQ(GetCenteringStatusFlightData(i), 0);
    // The outputs start at 9 so the zeros show that the getter wrote them.
    double c = 9, tr = 9, f = 9, s = 9;
    int32_t st = 9;
    GetDebugDataFlightData(i, &c, &tr, &f, &s, &st);
    EXPECT_EQ(c + tr + f + s, 0.0);
    EXPECT_EQ(st, 0);
  }
  // -1 and the climb count, which is one past the last climb.
  const int32_t kBadClimb[] = {-1, GetClimbCountFlightData()};
  for (int32_t i : kBadClimb) {
    SCOPED_TRACE(i);
    EXPECT_EQ(GetClimbRateFlightData(i), 0.0);
    EXPECT_EQ(GetWindSpeedInClimbFlightData(i), 0.0);
    EXPECT_EQ(GetWindDirectionInClimbFlightData(i), 0.0);
    int32_t a = 9, b = 9;
    GetClimbDataIndexFlightData(i, &a, &b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
  }
  const int32_t kBadGlide[] = {-1, GetStraightGlideCountFlightData()};
  for (int32_t i : kBadGlide) {
    SCOPED_TRACE(i);
    EXPECT_EQ(GetStraightGlideDistanceFlightData(i), 0.0);
    EXPECT_EQ(GetStraightGlideSpeedFlightData(i), 0.0);
    EXPECT_EQ(GetStraightGlideLbyDFlightData(i), 0.0);
    int32_t a = 9, b = 9;
    GetStraightGlideDataIndexFlightData(i, &a, &b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
  }
}

// Results change only when an analysis runs: clearing samples or changing the threshold leaves
// them as they were.
TEST_F(StoreTest, ResultsDescribeTheSamplesOfTheLastAnalysis) {
  soarscope::test::Analyse(FlightBuilder()
                               .Straight(60, 90, 10)
                               .Circle(200, 20, 1, 0, 0, 2)
                               .Straight(60, 90, 10)
                               .points());
  int32_t climbs = GetClimbCountFlightData();
  double distance = GetTotalDistanceFlightData();
  int32_t time = GetFlightTimeFlightData();
  double speed = GetAverageSpeedFlightData();
  ASSERT_GT(climbs, 0);
  ClearFlightData();
  EXPECT_EQ(GetClimbCountFlightData(), climbs);
  // The threshold takes effect only at the next analysis.
  SetCenteringThresholdFlightData(100.0, 45.0);
  EXPECT_EQ(GetClimbCountFlightData(), climbs);
  // An analysis of no samples clears the rest but keeps the totals.
  DoAnalysisFlightData();
  EXPECT_EQ(GetClimbCountFlightData(), 0);
  EXPECT_EQ(GetStraightGlideCountFlightData(), 0);
  EXPECT_EQ(GetCWCenteringCountFlightData(), 0);
  EXPECT_EQ(GetCCWCenteringCountFlightData(), 0);
  EXPECT_EQ(GetWindSpeedFlightData(), 0.0);
  EXPECT_EQ(GetWindDirectionFlightData(), 0.0);
  EXPECT_EQ(GetCenteringStatusFlightData(0), 0);
  EXPECT_EQ(GetTotalDistanceFlightData(), distance);
  EXPECT_EQ(GetFlightTimeFlightData(), time);
  EXPECT_EQ(GetAverageSpeedFlightData(), speed);
}

TEST_F(StoreTest, ThresholdChangesTheNextAnalysis) {
  std::vector<soarscope::test::Point> flight = FlightBuilder()
                                                   .Straight(60, 90, 10)
                                                   .Circle(200, 20, 1, 0, 0, 2)
                                                   .Straight(60, 90, 10)
                                                   .points();
  soarscope::test::Analyse(flight);
  EXPECT_EQ(GetClimbCountFlightData(), 1);
  // The circle turns 360 degrees in 20 s, 18 degrees per second, so a 20 degree threshold finds no
  // centering and no climb.
  SetCenteringThresholdFlightData(20.0, 45.0);  // above the circle's 18 degrees per second
  soarscope::test::Analyse(flight);
  EXPECT_EQ(GetClimbCountFlightData(), 0);
}

// One, two or three samples: the steps that fit run, nothing reads past the
// arrays, and the results are the defined zeros with totals from the samples.
TEST_F(StoreTest, FlightsOfOneTwoAndThreeSamples) {
  // The samples are 10 s and then 20 s apart, so two samples span 10 s and three span 30 s.
  const soarscope::test::Point kPoints[] = {
      {47.0, 11.0, 1000, 100}, {47.001, 11.0, 990, 110}, {47.002, 11.0, 980, 130}};
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    soarscope::test::Analyse({kPoints, kPoints + n});
    EXPECT_EQ(GetClimbCountFlightData(), 0);
    EXPECT_EQ(GetStraightGlideCountFlightData(), 0);
    EXPECT_EQ(GetCWCenteringCountFlightData() + GetCCWCenteringCountFlightData(), 0);
    EXPECT_EQ(GetWindSpeedFlightData(), 0.0);
    // With no circling samples the wind is calm, and its direction is 90 rather than 0.
    EXPECT_EQ(GetWindDirectionFlightData(), 90.0);  // no drift: the bearing of equal points
    EXPECT_EQ(GetFlightTimeFlightData(), kPoints[n - 1].time - kPoints[0].time);
    double want = 0.0;
    for (int i = 1; i < n; ++i) {
      want +=
          CalcDistance(kPoints[i - 1].lat, kPoints[i - 1].lon, kPoints[i].lat, kPoints[i].lon, 0.0);
    }
    // The total is the sum of the step distances, each computed with CalcDistance at height 0.
    EXPECT_EQ(GetTotalDistanceFlightData(), want);
    // Average speed is total distance over flight time in km/h; a single sample has no flight time
    // and gives 0 instead of dividing by zero.
    EXPECT_EQ(GetAverageSpeedFlightData(), n == 1 ? 0.0 : want / (n == 2 ? 10 : 30) * 3.6);
    for (int i = 0; i < n; ++i) EXPECT_EQ(GetCenteringStatusFlightData(i), 0);
  }
}

TEST_F(StoreTest, AverageSpeedOfTenMetresPerSecond) {
  // 3601 samples one second apart span 3600 s; 36000 m in 3600 s is 10 m/s, or 36 km/h.
  soarscope::test::Analyse(FlightBuilder().Straight(3601, 0, 10).points());
  EXPECT_EQ(GetFlightTimeFlightData(), 3600);
  EXPECT_NEAR(GetTotalDistanceFlightData(), 36000.0, 1.0);
  EXPECT_NEAR(GetAverageSpeedFlightData(), 36.0, 0.001);
}

}  // namespace
