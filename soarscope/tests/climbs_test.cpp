// Climbs and wind: the drift while circling, the 30-second rule, climb rates.
#include <gtest/gtest.h>

#include <vector>

#include "../src/flight_data.h"
#include "soarscope/soarscope.h"
#include "test_flights.h"

namespace {

using soarscope::test::FlightBuilder;

// Samples every second along a line, with the given statuses.
struct Stretch {
  // One sample per status, one second apart, so sample i has time i and the time between two
  // samples equals the difference of their indices.
  soarscope::Samples samples;
  // Holds one record per sample whose centering is the given status; every other field keeps its
  // default.
  soarscope::AnalysisState state;
};

// Builds a level or steadily climbing line from 47 N, 11 E: sample i lies east_per_second * i
// metres east and at 1000 + climb_per_second * i metres.
Stretch MakeStretch(const std::vector<int>& status, double east_per_second,
                    double climb_per_second = 0.0) {
  Stretch s;
  for (size_t i = 0; i < status.size(); ++i) {
    double x = east_per_second * static_cast<double>(i);
    s.samples.push_back({47.0, 11.0 + x / (soarscope::test::kMetresPerDegree * 0.6819983600624985),
                         1000.0 + climb_per_second * static_cast<double>(i),
                         static_cast<int32_t>(i)});
    soarscope::SampleAnalysis a;
    // The status goes straight into centering, so each test sets the climb marks by hand rather
    // than through detection.
    a.centering = status[i];
    s.state.samples.push_back(a);
  }
  return s;
}

// Drift is toward the east at 2 m/s, and the expected direction 270 is where the wind comes from,
// not where it blows to.
TEST(WindTest, DriftEastMeansWindFromTheWest) {
  // Status 1 opens the circling at sample 0, status 2 fills samples 1 to 300, and status 3 closes
  // it at sample 301.
  std::vector<int> status(302, 2);
  status[0] = 1;
  status[301] = 3;
  Stretch s = MakeStretch(status, 2.0);
  soarscope::Wind w = soarscope::WindOver(s.samples, s.state.samples, 0, s.samples.size());
  EXPECT_NEAR(w.speed, 2.0, 0.001);  // 600 m in 300 s of circling samples
  EXPECT_NEAR(w.direction, 270.0, 0.01);
}

// The samples move 5 m/s east, yet with no circling status the expected result is speed 0 and
// direction 90, so WindOver draws the drift only from circling samples.
TEST(WindTest, NoCirclingSamplesGiveCalmFromNinety) {
  Stretch s = MakeStretch(std::vector<int>(50, 0), 5.0);
  soarscope::Wind w = soarscope::WindOver(s.samples, s.state.samples, 0, s.samples.size());
  EXPECT_EQ(w.speed, 0.0);
  EXPECT_EQ(w.direction, 90.0);
}

// Exactly 30 s from the start mark to the end mark gives no climb; 31 s gives one.
TEST(ClimbTest, MoreThanThirtySecondsMakesAClimb) {
  struct Case {
    int seconds;
    size_t climbs;
  } const kCases[] = {{30, 0}, {31, 1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.seconds);
    std::vector<int> status(static_cast<size_t>(c.seconds) + 10, 0);
    status[5] = 1;
    // Samples 6 to 4 + seconds carry -2, so the start mark sits at time 5 and the end mark at time
    // 5 + seconds.
    for (int i = 6; i < 5 + c.seconds; ++i) status[static_cast<size_t>(i)] = -2;
    status[static_cast<size_t>(5 + c.seconds)] = 3;
    // The line climbs 2 m each second, which gives the expected rate of 2.0.
    Stretch s = MakeStretch(status, 1.0, 2.0);
    // DetectClimbs runs first so EvaluateClimbs finds the climbs it rates.
    soarscope::DetectClimbs(s.samples, s.state);
    soarscope::EvaluateClimbs(s.samples, s.state);
    ASSERT_EQ(s.state.climbs.size(), c.climbs);
    if (c.climbs == 0) {
      // A span too short for a climb has all its marks, including the 1 and the 3, set back to 0.
      for (const soarscope::SampleAnalysis& a : s.state.samples) EXPECT_EQ(a.centering, 0);
    } else {
      EXPECT_EQ(s.state.climbs[0].start, 5);
      EXPECT_EQ(s.state.climbs[0].end, 5 + c.seconds);
      EXPECT_DOUBLE_EQ(s.state.climbs[0].climb_rate, 2.0);
    }
  }
}

// The rate runs from the start sample to the sample before the end mark: (902 - 1000) / (49 - 0) =
// -98 / 49 = -2 m/s.
TEST(ClimbTest, RateRunsToTheSampleBeforeTheEndMark) {
  std::vector<int> status(60, 2);
  status[0] = 1;
  status[50] = 3;
  Stretch s = MakeStretch(status, 0.0);
  s.samples[49].altitude = 1000.0 - 98.0;  // sinking air: 2 m/s down
  s.samples[50].altitude = 5000.0;         // the end sample is not used
  soarscope::DetectClimbs(s.samples, s.state);
  soarscope::EvaluateClimbs(s.samples, s.state);
  ASSERT_EQ(s.state.climbs.size(), 1u);
  EXPECT_EQ(s.state.climbs[0].climb_rate, -2.0);
  // The same time at start and before the end: rate 0.
  s.samples[49].time = s.samples[0].time;
  // Evaluating again on the same state recomputes the rate without detecting again.
  soarscope::EvaluateClimbs(s.samples, s.state);
  EXPECT_EQ(s.state.climbs[0].climb_rate, 0.0);
}

// Each case gives the drift (east and north, m/s), the wind speed and direction it should produce,
// and the turn sense; a direction of -1 marks the calm case, whose direction is left unchecked.
TEST(ClimbTest, CirclingInWindFindsTheWindAndTheClimb) {
  struct Case {
    double east, north, speed, from;
    int sense;
  } const kCases[] = {{5.0, 0.0, 5.0, 270.0, 1},
                      {0.0, -3.0, 3.0, 0.0, -1},
                      {-2.0, -2.0, 2.8284, 45.0, 1},
                      {0.0, 0.0, 0.0, -1.0, -1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.east << "," << c.north);
    // The threshold is set before each analysis because the store and its settings persist between
    // analyses.
    SetCenteringThresholdFlightData(2.0, 45.0);
    // 60 s straight east at 10 m/s, 300 s of 20-second circles drifting with the wind and climbing
    // 2.5 m/s, then another 60 s east.
    soarscope::test::Analyse(FlightBuilder()
                                 .Straight(60, 90, 10)
                                 .Circle(300, 20, c.sense, c.east, c.north, 2.5)
                                 .Straight(60, 90, 10)
                                 .points());
    ASSERT_EQ(GetClimbCountFlightData(), 1);
    // The episode opens a few samples early, in the glide before the circles.
    EXPECT_NEAR(GetClimbRateFlightData(0), 2.5, 0.05);
    EXPECT_NEAR(GetWindSpeedInClimbFlightData(0), c.speed, 0.3);
    // With a single climb, the wind for the whole flight should match the wind found in that
    // climb.
    EXPECT_NEAR(GetWindSpeedFlightData(), c.speed, 0.3);
    if (c.from >= 0) {
      EXPECT_NEAR(GetWindDirectionInClimbFlightData(0), c.from, 5.0);
      EXPECT_NEAR(GetWindDirectionFlightData(), c.from, 5.0);
    }
  }
}

}  // namespace
