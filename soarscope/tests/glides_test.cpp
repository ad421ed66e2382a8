// Straight glides: the logging interval picks the method, each method's
// marks, the 30-second rule, and the values of every glide.
#include <gtest/gtest.h>

#include <vector>

#include "../src/flight_data.h"
#include "soarscope/soarscope.h"
#include "terrameter/terrameter.h"
#include "test_flights.h"

namespace {

// Samples at the given times, flying north 10 m a second, sinking 1 m/s.
soarscope::Samples AtTimes(const std::vector<int32_t>& times) {
  // Distance and height change are measured from the first time: a sample t seconds after it lies
  // 10 t metres north and t metres lower.
  soarscope::Samples s;
  for (int32_t t : times) {
    double metres = 10.0 * (t - times[0]);
    s.push_back(
        {47.0 + metres / soarscope::test::kMetresPerDegree, 11.0, 2000.0 - (t - times[0]), t});
  }
  return s;
}

// n times starting at 100, step seconds apart.
std::vector<int32_t> Regular(int n, int32_t step) {
  std::vector<int32_t> t;
  for (int i = 0; i < n; ++i) t.push_back(100 + i * step);
  return t;
}

// Forty one-second times give 1; three stray intervals still give 1, four give 0; a 50-second gap
// before samples 1 to 5 does not change their 1.
TEST(LoggingIntervalTest, RegularOrNot) {
  struct Case {
    const char* name;
    std::vector<int32_t> times;
    int64_t want;
  } kCases[] = {
      {"every second", Regular(40, 1), 1},
      {"every 2 s", Regular(40, 2), 2},
      {"every 5 s", Regular(40, 5), 5},
      {"four samples", {0, 10, 20, 21}, 1},
      {"three odd intervals", {}, 1},
      {"four odd intervals", {}, 0},
      {"samples 0 to 2 play no part", {0, 50, 51, 52, 53, 54}, 1},
  };
  // These two cases begin as forty one-second times and are then shifted below.
  kCases[4].times = Regular(40, 1);
  kCases[5].times = Regular(40, 1);
  // Each index shifts every later time by one second, turning the interval just before it into two
  // seconds.
  for (int i : {5, 9, 13}) {
    for (size_t k = static_cast<size_t>(i); k < 40; ++k) kCases[4].times[k] += 1;
  }
  for (int i : {5, 9, 13, 20}) {
    for (size_t k = static_cast<size_t>(i); k < 40; ++k) kCases[5].times[k] += 1;
  }
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(soarscope::LoggingInterval(AtTimes(c.times)), c.want);
  }
}

// Collects the glide mark of every record, in sample order.
std::vector<int> Marks(const soarscope::Records& r) {
  std::vector<int> m;
  for (const soarscope::SampleAnalysis& a : r) m.push_back(a.glide);
  return m;
}

// With interval 0 a sample reached after a gap of seven seconds counts as straight: 1 opens a run,
// 2 continues it, 3 closes it on its last straight sample, so a run of two straight samples is 1
// then 3.
TEST(GlideMarksTest, GapOfSevenSecondsIsStraight) {
  soarscope::Samples s = AtTimes({0, 1, 8, 15, 21, 28, 29, 36});
  soarscope::Records r(s.size());
  soarscope::MarkGlides(s, r, 0);
  // The gaps are 1, 7, 7, 6, 7, 1 and 7 s; the 6-second gap before sample 4 breaks the run, so
  // sample 3 gets 3.
  EXPECT_EQ(Marks(r), (std::vector<int>{0, 0, 1, 3, 0, 1, 0, 1}));
  // A lone straight sample keeps its 1; an open glide ends at the last sample.
  s = AtTimes({0, 1, 8, 15, 22});
  // The records are reset, since MarkGlides writes into the marks already there.
  r.assign(s.size(), {});
  soarscope::MarkGlides(s, r, 0);
  EXPECT_EQ(Marks(r), (std::vector<int>{0, 0, 1, 2, 3}));
}

// Interval 1: the shifted sample 3 breaks the line, leaving a glide over samples 1 and 2 and
// another from 4 to 7.
TEST(GlideMarksTest, CollinearToleranceFollowsTheInterval) {
  soarscope::Samples s = AtTimes(Regular(8, 1));
  s[3].longitude += 0.000015;  // off the line through its neighbours
  soarscope::Records r(s.size());
  soarscope::MarkGlides(s, r, 1);
  EXPECT_EQ(Marks(r), (std::vector<int>{0, 1, 3, 0, 1, 2, 2, 3}));
  r.assign(s.size(), {});
  soarscope::MarkGlides(s, r, 2);  // 0.000015 degree is within 2 x 0.00001
  EXPECT_EQ(Marks(r), (std::vector<int>{0, 1, 2, 2, 2, 2, 2, 3}));
  r.assign(s.size(), {});
  soarscope::MarkGlides(s, r, -1);  // a negative interval: nothing is straight
  EXPECT_EQ(Marks(r), (std::vector<int>(8, 0)));
}

// Interval 5 uses filtered and centering: the 5.0 at sample 3 and the centering 2 at sample 6 each
// close a glide, while 1 and -4.9 do not, and the sample after each close opens the next glide.
TEST(GlideMarksTest, TurnMethodEndsOnTheFirstTurningSample) {
  soarscope::Samples s = AtTimes(Regular(9, 5));
  soarscope::Records r(s.size());
  const double kFiltered[] = {0, 1, -4.9, 5.0, 0, 0, 0, 0, 0};
  for (size_t i = 0; i < r.size(); ++i) r[i].filtered = kFiltered[i];
  r[6].centering = 2;
  soarscope::MarkGlides(s, r, 5);
  // Sample 8 is the last, so the glide opened at sample 7 closes there with 3.
  EXPECT_EQ(Marks(r), (std::vector<int>{0, 1, 2, 3, 1, 2, 3, 1, 3}));
}

// A copy of the samples together with the state that detection fills.
struct Found {
  soarscope::Samples samples;
  soarscope::AnalysisState state;
};

// Writes the given glide marks into fresh records, then runs DetectGlides and EvaluateGlides in
// that order on the copied samples.
Found Detect(const soarscope::Samples& s, const std::vector<int>& marks) {
  Found f{s, {}};
  for (int m : marks) {
    soarscope::SampleAnalysis a;
    a.glide = m;
    f.state.samples.push_back(a);
  }
  soarscope::DetectGlides(f.samples, f.state);
  soarscope::EvaluateGlides(f.samples, soarscope::StepDistances(f.samples), f.state);
  return f;
}

TEST(GlideTest, MoreThanThirtySecondsMakesAGlide) {
  soarscope::Samples s = AtTimes(Regular(40, 1));
  // Mark 1 at 1 s and mark 3 at 31 s span exactly 30 s, which is too short; the stray 1 at sample
  // 32 has no 3 after it.
  Found f = Detect(s, {0, 1, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                       0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 1, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_TRUE(f.state.glides.empty());  // 1 at 1 s, 3 at 31 s: exactly 30 s
  // Marks of a rejected glide are cleared, so no continuation mark is left.
  for (const soarscope::SampleAnalysis& a : f.state.samples) EXPECT_NE(a.glide, 2);
  std::vector<int> marks(40, 2);
  marks[0] = 0;
  marks[1] = 1;
  marks[33] = 3;
  f = Detect(s, marks);
  ASSERT_EQ(f.state.glides.size(), 1u);
  // Marks 1 at sample 1 and 3 at sample 33 give a glide over samples 0 to 32: 32 steps of 10 m is
  // 320 m and 32 m lost, while duration runs from sample 1 to 32, which is 31 s.
  const soarscope::GlideRecord& g = f.state.glides[0];
  EXPECT_EQ(g.start, 0);
  EXPECT_EQ(g.end, 32);
  EXPECT_EQ(g.duration, 31);
  EXPECT_NEAR(g.distance, 320.0, 0.01);
  EXPECT_EQ(g.height_loss, 32.0);
  // Speed is distance over duration in m/s, times 3.6 for km/h.
  EXPECT_EQ(g.speed, g.distance / 31 * 3.6);
  EXPECT_EQ(g.glide_ratio, g.distance / 32.0);
}

// With no height lost the ratio is set to 99.9 instead of dividing by zero; with height gained the
// loss is negative and so is the ratio.
TEST(GlideTest, LevelGlideRatioIs99Point9AndClimbingNegative) {
  soarscope::Samples s = AtTimes(Regular(40, 1));
  std::vector<int> marks(40, 2);
  marks[0] = 0;
  marks[1] = 1;
  marks[35] = 3;
  for (soarscope::FlightSample& x : s) x.altitude = 1000.0;
  Found f = Detect(s, marks);
  ASSERT_EQ(f.state.glides.size(), 1u);
  EXPECT_EQ(f.state.glides[0].glide_ratio, 99.9);
  for (size_t i = 0; i < s.size(); ++i) s[i].altitude = 1000.0 + static_cast<double>(i);
  f = Detect(s, marks);
  EXPECT_LT(f.state.glides[0].glide_ratio, 0.0);
}

// A glide whose status-1 and status-3 samples follow each other spans no
// time from its start to the sample before its end: speed 0.0, and the
// glides after it are still evaluated.
TEST(GlideTest, GlideOfZeroDurationHasSpeedZeroAndLaterGlidesAreEvaluated) {
  std::vector<int32_t> times = {0, 1, 2, 3};
  int32_t t = 3;
  // Samples 4 to 9 follow gaps of 2 and 3 s in turn.
  for (int i = 4; i < 10; ++i) times.push_back(t += (i % 2 == 0 ? 2 : 3));
  times.push_back(t += 10);  // 10: straight, status 1
  times.push_back(t += 40);  // 11: straight, status 2, then 3
  times.push_back(t += 2);   // 12: not straight
  for (int i = 13; i < 20; ++i) times.push_back(t += (i % 2 == 0 ? 2 : 3));
  // Samples 20 to 24 are 8 s apart, 80 m per step; the last sample follows 1 s later.
  for (int i = 20; i < 25; ++i) times.push_back(t += 8);
  times.push_back(t += 1);
  SetCenteringThresholdFlightData(2.0, 45.0);
  // Feeds the timed samples through the public store, so marking, detection and evaluation all
  // run.
  soarscope::test::Analyse([&] {
    std::vector<soarscope::test::Point> p;
    for (const soarscope::FlightSample& x : AtTimes(times))
      p.push_back({x.latitude, x.longitude, x.altitude, x.time});
    return p;
  }());
  ASSERT_EQ(GetStraightGlideCountFlightData(), 2);
  int32_t a = 0, b = 0;
  GetStraightGlideDataIndexFlightData(0, &a, &b);
  EXPECT_EQ(a, 9);
  EXPECT_EQ(b, 10);
  // The glide's start and the sample before its end are both sample 10, so its duration is 0 and
  // its speed is 0.
  EXPECT_EQ(GetStraightGlideSpeedFlightData(0), 0.0);
  EXPECT_GT(GetStraightGlideDistanceFlightData(0), 0.0);
  GetStraightGlideDataIndexFlightData(1, &a, &b);
  EXPECT_EQ(a, 19);
  EXPECT_EQ(b, 23);
  // Four 80 m steps from sample 19 to 23, over the 24 s from sample 20 to 23, converted to km/h;
  // sinking 1 m per 10 m gives L/D 10.
  EXPECT_NEAR(GetStraightGlideSpeedFlightData(1), 4 * 80.0 / 24.0 * 3.6, 0.01);
  EXPECT_NEAR(GetStraightGlideLbyDFlightData(1), 10.0, 1e-5);
}

}  // namespace
