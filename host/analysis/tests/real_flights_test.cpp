// The pilot's reading of real flight logs (paragliders, hang gliders and
// sailplanes, logged every 1 to 5 seconds) is plausible: the phases cover
// the flight, no flying time is taken for standing on the ground, every
// climb gains height at a rate a glider climbs, every glide loses height
// at a glide ratio and speed a glider flies, no wind is a storm, and the
// totals span the samples read at a speed a glider flies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/analysis/pilot_analysis.h"
#include "trackvault/trackvault.h"
#include "tv/testsupport.h"

namespace {

using tavrel::pilot::AnalyseFlight;
using tavrel::pilot::Phase;
using tavrel::pilot::PhaseKind;
using tavrel::pilot::Reading;
using tavrel::pilot::Sample;

constexpr double kMaxClimbRate = 8.0;   // m/s
constexpr double kMaxWind = 25.0;       // m/s
constexpr double kMaxSpeed = 300.0;     // km/h over the ground
constexpr double kMinGlideRatio = 2.0;  // steeper is a dive, not a glide
// A glide that loses this much height is a true glide: its ratio stays
// within what gliders fly, with the help of lift on the way.
constexpr double kLongGlideLoss = 300.0;  // metres
constexpr double kMaxLongGlideRatio = 200.0;
// Standing still taken out of the store's time in the air, at most.
constexpr int64_t kGroundInAir = 60;  // seconds
// Height a glider on the ground changes at most (walking down a slope).
constexpr double kGroundHeightChange = 100.0;  // metres
// Flights this long in the air, logged this often, circle somewhere and
// glide somewhere.
constexpr int64_t kLongFlight = 1800;  // seconds
constexpr int32_t kLogged = 10;        // seconds between samples

// The first track of an IGC file through the track store, in UTC.
std::vector<Sample> ReadIgc(const std::string& path, int32_t* takeoff, int32_t* landing) {
  DeleteTrackAll_TVTK();
  SetTimezoneOffset_TVTK(0);
  std::vector<Sample> samples;
  if (!ReadIGCFile_TVTK(path.c_str(), TVTK_KIND_TRACKS)) return samples;
  for (int32_t i = 0; i < GetTrackDataCount_TVTK(0); ++i) {
    Sample s{};
    GetTrackPosition_TVTK(0, i, &s.lat, &s.lon, &s.alt);
    s.time = GetTrackUnixUTC_TVTK(0, i);
    samples.push_back(s);
  }
  GetInAirFromTo_TVTK(0, 1, 0.0, takeoff, landing);
  return samples;
}

int64_t Seconds(const std::vector<Sample>& s, int32_t from, int32_t to) {
  return s[static_cast<size_t>(to)].time - s[static_cast<size_t>(from)].time;
}

void CheckPhases(const std::vector<Sample>& s, const Reading& r, int32_t takeoff, int32_t landing) {
  ASSERT_FALSE(r.phases.empty());
  EXPECT_EQ(r.phases.front().start, 0);
  EXPECT_EQ(r.phases.back().end, static_cast<int32_t>(s.size()) - 1);
  int64_t ground_in_air = 0;
  for (size_t i = 0; i < r.phases.size(); ++i) {
    const Phase& p = r.phases[i];
    if (i > 0) {
      EXPECT_EQ(p.start, r.phases[i - 1].end);
    }
    if (p.kind != PhaseKind::kGround) continue;
    double lowest = s[static_cast<size_t>(p.start)].alt, highest = lowest;
    for (int32_t k = p.start; k <= p.end; ++k) {
      lowest = std::min(lowest, s[static_cast<size_t>(k)].alt);
      highest = std::max(highest, s[static_cast<size_t>(k)].alt);
    }
    EXPECT_LE(highest - lowest, kGroundHeightChange) << "ground from sample " << p.start;
    const int32_t from = std::max(p.start, takeoff), to = std::min(p.end, landing);
    if (from < to) ground_in_air += Seconds(s, from, to);
  }
  // The store takes the whole log for the flight when it finds none in it.
  const bool store_found_flight = takeoff > 0 || landing + 1 < static_cast<int32_t>(s.size());
  if (store_found_flight) {
    EXPECT_LE(ground_in_air, kGroundInAir);
  }
}

void CheckClimbs(const std::vector<Sample>& s, const Reading& r) {
  for (const tavrel::pilot::Climb& c : r.climbs) {
    SCOPED_TRACE("climb from sample " + std::to_string(c.start));
    EXPECT_GT(c.gain, 0.0);
    EXPECT_GT(c.rate, 0.0);
    EXPECT_LE(c.rate, kMaxClimbRate);
    EXPECT_NEAR(c.rate * static_cast<double>(Seconds(s, c.start, c.end)), c.gain, 1e-6);
    EXPECT_GE(c.circles, 1.0);
    if (c.wind_known) {
      EXPECT_LT(c.wind_speed, kMaxWind);
    }
  }
}

void CheckGlides(const std::vector<Sample>& s, const Reading& r) {
  for (const tavrel::pilot::Glide& g : r.glides) {
    SCOPED_TRACE("glide from sample " + std::to_string(g.start));
    EXPECT_GT(g.duration, 30);
    EXPECT_EQ(g.duration, Seconds(s, g.start, g.end));
    EXPECT_GT(g.height_loss, 0.0);
    EXPECT_GE(g.ratio, kMinGlideRatio);
    if (g.height_loss >= kLongGlideLoss) {
      EXPECT_LE(g.ratio, kMaxLongGlideRatio);
    }
    EXPECT_LE(g.speed, kMaxSpeed);
  }
}

// Logs whose faults the totals must leave out: example.igc holds a fix 3
// degrees off and a clock that jumps six hours ahead and back; its six good
// fixes, five seconds apart, span 25 s and some 250 m.
struct KnownTotals {
  const char* file;
  int64_t duration;  // seconds
  double distance;   // metres
};
constexpr KnownTotals kKnownTotals[] = {{"example.igc", 25, 250.0}};
constexpr double kKnownDistanceTolerance = 30.0;  // metres

void CheckTotals(const std::string& path, const std::vector<Sample>& s, const Reading& r) {
  EXPECT_EQ(r.duration, Seconds(s, r.first, r.last));
  if (s.size() < 2) return;
  EXPECT_GT(r.duration, 0);
  EXPECT_LE(r.distance / static_cast<double>(r.duration) * 3.6, kMaxSpeed);
  for (const KnownTotals& known : kKnownTotals) {
    if (path.size() < std::strlen(known.file) ||
        path.compare(path.size() - std::strlen(known.file), std::string::npos, known.file) != 0) {
      continue;
    }
    EXPECT_EQ(r.duration, known.duration);
    EXPECT_NEAR(r.distance, known.distance, kKnownDistanceTolerance);
  }
}

TEST(PilotRealFlightsTest, ReadingsOfTheSharedFlightLogsArePlausible) {
  const std::vector<std::string> files = tv::test::SharedDataFiles("igc", ".igc");
  if (files.empty()) GTEST_SKIP() << tv::test::MissingDataReason("igc");
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    int32_t takeoff = -1, landing = -1;
    const std::vector<Sample> s = ReadIgc(path, &takeoff, &landing);
    ASSERT_FALSE(s.empty());
    const Reading r = AnalyseFlight(s);
    CheckPhases(s, r, takeoff, landing);
    CheckClimbs(s, r);
    CheckGlides(s, r);
    CheckTotals(path, s, r);
    if (r.wind_known) {
      EXPECT_LT(r.wind_speed, kMaxWind);
    }
    const int64_t airtime = Seconds(s, takeoff, landing);
    if (airtime >= kLongFlight && landing - takeoff >= airtime / kLogged) {
      EXPECT_FALSE(r.climbs.empty());
      EXPECT_FALSE(r.glides.empty());
      EXPECT_TRUE(r.wind_known);
    }
  }
}

}  // namespace
