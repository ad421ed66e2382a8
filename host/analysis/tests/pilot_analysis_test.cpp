// The pilot's reading of hand-made tracks: what is not circling (course
// changes, standing still), circling that is no climb, and samples as real
// loggers write them (repeated and backward times, lone spikes, nothing).
#include "host/analysis/pilot_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "flightgen/flightgen.h"

namespace {

using tavrel::pilot::AnalyseFlight;
using tavrel::pilot::Phase;
using tavrel::pilot::PhaseKind;
using tavrel::pilot::Reading;
using tavrel::pilot::Sample;

constexpr double kPi = 3.14159265358979323846;
constexpr double kMetresPerDegree = 111319.49;
constexpr double kLat0 = 47.0, kLon0 = 11.0;

// A track flown at 10 m/s through still air from (47 N, 11 E), one fix a
// second, with GPS noise of `noise` metres.
class Path {
 public:
  explicit Path(double noise = 0.0) : noise_(noise) {}

  // Flies for `seconds`, turning `rate` degrees a second (positive to the
  // right), climbing `vario` metres a second.
  Path& Fly(int seconds, double rate, double vario) {
    for (int i = 0; i < seconds; ++i) {
      heading_ += rate;
      east_ += 10.0 * std::sin(heading_ * kPi / 180.0);
      north_ += 10.0 * std::cos(heading_ * kPi / 180.0);
      alt_ += vario;
      Log();
    }
    return *this;
  }
  Path& Stand(int seconds) {
    for (int i = 0; i < seconds; ++i) Log();
    return *this;
  }
  std::vector<Sample> samples;

 private:
  void Log() {
    std::normal_distribution<double> gauss(0.0, noise_ > 0.0 ? noise_ : 1.0);
    double e = east_, n = north_;
    if (noise_ > 0.0) {
      e += gauss(random_);
      n += gauss(random_);
    }
    samples.push_back({kLat0 + n / kMetresPerDegree,
                       kLon0 + e / (kMetresPerDegree * std::cos(kLat0 * kPi / 180.0)),
                       std::round(alt_), time_++});
  }

  double noise_, heading_ = 90.0, east_ = 0.0, north_ = 0.0, alt_ = 2000.0;
  int64_t time_ = 1000000;
  std::mt19937 random_{7};
};

std::vector<PhaseKind> Kinds(const Reading& r) {
  std::vector<PhaseKind> kinds;
  for (const Phase& p : r.phases) kinds.push_back(p.kind);
  return kinds;
}

// Consecutive phases share their boundary sample and run from the first
// sample to the last.
void ExpectCovers(const Reading& r, size_t samples) {
  ASSERT_FALSE(r.phases.empty());
  EXPECT_EQ(r.phases.front().start, 0);
  EXPECT_EQ(r.phases.back().end, static_cast<int32_t>(samples) - 1);
  for (size_t i = 1; i < r.phases.size(); ++i) {
    EXPECT_EQ(r.phases[i].start, r.phases[i - 1].end);
    EXPECT_LT(r.phases[i].start, r.phases[i].end);
  }
}

TEST(PilotAnalysisTest, NoSamplesGiveNoPhasesAndFewGiveOne) {
  Reading none = AnalyseFlight({});
  EXPECT_TRUE(none.phases.empty());
  EXPECT_FALSE(none.wind_known);
  for (int n : {1, 2, 5}) {
    SCOPED_TRACE(n);
    Path path;
    path.Fly(n, 0.0, -1.0);
    Reading r = AnalyseFlight(path.samples);
    ASSERT_EQ(r.phases.size(), 1u);
    EXPECT_EQ(r.phases[0].start, 0);
    EXPECT_EQ(r.phases[0].end, n - 1);
    EXPECT_TRUE(r.climbs.empty());
    EXPECT_TRUE(r.glides.empty());
  }
}

// A right turn of 90 degrees and a left turn of 180 degrees change the
// course of one glide; they are not circling.
TEST(PilotAnalysisTest, CourseChangesStayInTheGlide) {
  for (double noise : {0.0, 3.0}) {
    SCOPED_TRACE(noise);
    Path path(noise);
    path.Fly(120, 0.0, -1.0).Fly(6, 15.0, -1.0).Fly(120, 0.0, -1.0);
    path.Fly(12, -15.0, -1.0).Fly(120, 0.0, -1.0);
    Reading r = AnalyseFlight(path.samples);
    EXPECT_EQ(Kinds(r), std::vector<PhaseKind>{PhaseKind::kGlide});
    EXPECT_EQ(r.cw_circles + r.ccw_circles, 0);
    ASSERT_EQ(r.glides.size(), 1u);
    EXPECT_NEAR(r.glides[0].ratio, 10.0, 0.5);
  }
}

// Circles in sinking air are circling, not a climb; the glides either side
// stay apart.
TEST(PilotAnalysisTest, SinkingCirclesAreNoClimb) {
  Path path(1.5);
  path.Fly(120, 0.0, -1.0).Fly(180, -18.0, -0.5).Fly(120, 0.0, -1.0);
  Reading r = AnalyseFlight(path.samples);
  EXPECT_EQ(Kinds(r),
            (std::vector<PhaseKind>{PhaseKind::kGlide, PhaseKind::kCircling, PhaseKind::kGlide}));
  EXPECT_TRUE(r.climbs.empty());
  EXPECT_EQ(r.ccw_circles, 9);
  EXPECT_EQ(r.cw_circles, 0);
  ExpectCovers(r, path.samples.size());
}

// Standing still with metres of GPS noise is not circling; the glide in
// between keeps to the time it moved.
TEST(PilotAnalysisTest, StandingStillWithNoiseIsGround) {
  Path path(3.0);
  path.Stand(120).Fly(180, 0.0, -1.0).Stand(600);
  Reading r = AnalyseFlight(path.samples);
  EXPECT_EQ(Kinds(r),
            (std::vector<PhaseKind>{PhaseKind::kGround, PhaseKind::kGlide, PhaseKind::kGround}));
  EXPECT_FALSE(r.wind_known);
  ASSERT_EQ(r.glides.size(), 1u);
  EXPECT_NEAR(r.glides[0].duration, 180, 3);
  ExpectCovers(r, path.samples.size());
}

// Loggers repeat fixes (sometimes with the position of the second before)
// and now and then log a time that goes back; the reading is that of the
// clean samples, with indices into the samples as given.
TEST(PilotAnalysisTest, RepeatedAndBackwardTimesAreLeftOut) {
  flightgen::Params p;
  p.duration = 3600;
  p.position_noise = 1.5;
  std::vector<Sample> clean;
  for (const flightgen::Fix& f : flightgen::Generate(p).fixes) {
    clean.push_back({f.lat, f.lon, 1.0 * f.pressure_alt, f.utc});
  }
  std::vector<Sample> messy;
  for (size_t i = 0; i < clean.size(); ++i) {
    if (i > 0)
      messy.push_back({clean[i - 1].lat, clean[i - 1].lon, clean[i - 1].alt, clean[i].time});
    messy.push_back(clean[i]);
    messy.push_back(clean[i]);
    if (i % 100 == 50)
      messy.push_back({clean[i].lat, clean[i].lon, clean[i].alt, clean[i].time - 30});
  }
  const Reading a = AnalyseFlight(clean), b = AnalyseFlight(messy);
  ASSERT_EQ(a.climbs.size(), b.climbs.size());
  ASSERT_GE(a.climbs.size(), 2u);
  for (size_t i = 0; i < a.climbs.size(); ++i) {
    EXPECT_EQ(clean[static_cast<size_t>(a.climbs[i].start)].time,
              messy[static_cast<size_t>(b.climbs[i].start)].time);
    EXPECT_DOUBLE_EQ(a.climbs[i].rate, b.climbs[i].rate);
  }
  ASSERT_EQ(a.glides.size(), b.glides.size());
  EXPECT_EQ(a.wind_speed, b.wind_speed);
  ExpectCovers(b, messy.size());
}

// One fix kilometres off the track, or one whose clock jumped hours ahead
// and back, is a fault of the receiver, not a turn: the reading and its
// totals leave it out, at either end of the track too. A pause in logging
// is no fault: its time counts.
TEST(PilotAnalysisTest, LoneSpikesAreLeftOutAndPausesKept) {
  constexpr int64_t kHours = 6 * 3600;  // seconds
  struct Row {
    const char* what;
    size_t index;      // the sample changed
    double north;      // degrees added to its latitude
    int64_t later;     // seconds added to its time (and to all after it, for a pause)
    bool pause;        // the time of every later sample moves with it
    int64_t duration;  // seconds from the first sample read to the last
  };
  const Row rows[] = {
      {"position spike", 150, 0.05, 0, false, 299},
      {"position spike first", 0, 0.05, 0, false, 298},
      {"position spike last", 299, 0.05, 0, false, 298},
      {"time ahead and back", 150, 0.0, kHours, false, 299},
      {"time ahead and back first", 0, 0.0, kHours, false, 298},
      {"pause in logging", 150, 0.0, 600, true, 899},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Path path;
    path.Fly(300, 0.0, -1.0);
    path.samples[row.index].lat += row.north;
    for (size_t i = row.index; i < (row.pause ? path.samples.size() : row.index + 1); ++i) {
      path.samples[i].time += row.later;
    }
    Reading r = AnalyseFlight(path.samples);
    EXPECT_EQ(r.duration, row.duration);
    EXPECT_NEAR(r.distance, 2990.0, 15.0);
    if (row.pause) continue;
    EXPECT_EQ(Kinds(r), std::vector<PhaseKind>{PhaseKind::kGlide});
    ASSERT_EQ(r.glides.size(), 1u);
    EXPECT_NEAR(r.glides[0].distance, 2990.0, 15.0);
    ExpectCovers(r, path.samples.size());
  }
}

}  // namespace
