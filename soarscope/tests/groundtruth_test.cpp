// The analysis against flights whose truth is known: generated flights with
// a set wind and set thermals, and a few figures of real IGC flights.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "flightgen/flightgen.h"
#include "soarscope/soarscope.h"
#include "terrameter/terrameter.h"
#include "test_flights.h"
#include "tv/testsupport.h"

namespace {

double AngleApart(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 360.0);
  return std::min(d, 360.0 - d);
}

void AnalyseGenerated(const flightgen::Flight& flight) {
  std::vector<soarscope::test::Point> points;
  for (const flightgen::Fix& f : flight.fixes) {
    points.push_back(
        {f.lat, f.lon, static_cast<double>(f.pressure_alt), static_cast<int32_t>(f.utc)});
  }
  SetCenteringThresholdFlightData(2.0, 45.0);
  soarscope::test::Analyse(points);
}

// The generated climb that overlaps the found one most, or null.
const flightgen::Episode* Overlapping(const flightgen::Flight& flight, int64_t start, int64_t end) {
  const flightgen::Episode* best = nullptr;
  int64_t most = 0;
  for (const flightgen::Episode& e : flight.episodes) {
    if (e.phase != flightgen::Phase::kClimb) continue;
    int64_t overlap = std::min(end, e.end) - std::max(start, e.start);
    if (overlap > most) {
      most = overlap;
      best = &e;
    }
  }
  return best;
}

TEST(GroundTruthTest, GeneratedFlightsGiveTheirClimbsAndWind) {
  struct Case {
    double wind_speed, wind_from;
    uint32_t seed;
  } const kCases[] = {{5.0, 270.0, 1}, {3.0, 180.0, 2}, {7.0, 45.0, 3}, {0.0, 0.0, 4}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.wind_speed << " from " << c.wind_from);
    flightgen::Params p;
    p.wind_speed = c.wind_speed;
    p.wind_from = c.wind_from;
    p.seed = c.seed;
    p.duration = 5400;
    flightgen::Flight flight = flightgen::Generate(p);
    AnalyseGenerated(flight);
    int long_climbs = 0;
    for (const flightgen::Episode& e : flight.episodes) {
      if (e.phase == flightgen::Phase::kClimb && e.end - e.start > 120) ++long_climbs;
    }
    ASSERT_GE(GetClimbCountFlightData(), long_climbs);
    ASSERT_GE(long_climbs, 2);
    int64_t t0 = flight.fixes.front().utc;
    int cw = 0, ccw = 0, climbs = 0;
    for (int32_t i = 0; i < GetClimbCountFlightData(); ++i) {
      SCOPED_TRACE(i);
      int32_t a = 0, b = 0;
      GetClimbDataIndexFlightData(i, &a, &b);
      const flightgen::Episode* truth = Overlapping(flight, t0 + a, t0 + b);
      ASSERT_NE(truth, nullptr) << "a climb where no thermal was";
      EXPECT_GE(t0 + a, truth->start - 10);
      EXPECT_LE(t0 + b, truth->end + 10);
      EXPECT_NEAR(GetClimbRateFlightData(i), truth->ClimbRate(), 0.25);
      if (b - a > 120) {
        EXPECT_NEAR(GetWindSpeedInClimbFlightData(i), c.wind_speed, 0.5);
        if (c.wind_speed > 0) {
          EXPECT_LT(AngleApart(GetWindDirectionInClimbFlightData(i), c.wind_from), 10.0);
        }
      }
      (truth->turn > 0 ? cw : ccw) += static_cast<int>(b - a) / 22;
      ++climbs;
    }
    EXPECT_NEAR(GetWindSpeedFlightData(), c.wind_speed, 0.3);
    if (c.wind_speed > 0) {
      EXPECT_LT(AngleApart(GetWindDirectionFlightData(), c.wind_from), 5.0);
    }
    // One pass through north per circle, each way, give or take one a climb.
    // In a wind above half the airspeed the course over ground also swings
    // faster than the jump limit into wind, and those swings count too.
    if (c.wind_speed <= 5.0) {
      EXPECT_NEAR(GetCWCenteringCountFlightData(), cw, 1 + climbs);
      EXPECT_NEAR(GetCCWCenteringCountFlightData(), ccw, 1 + climbs);
    }
    EXPECT_EQ(GetFlightTimeFlightData(), 5400);
    EXPECT_GT(GetStraightGlideCountFlightData(), 0);
    for (int32_t i = 0; i < GetStraightGlideCountFlightData(); ++i) {
      // Airspeed 10 m/s with up to 7 m/s of wind, sink 1 m/s.
      EXPECT_GT(GetStraightGlideSpeedFlightData(i), 3.0 * 3.6);
      EXPECT_LT(GetStraightGlideSpeedFlightData(i), 17.1 * 3.6);
    }
  }
}

struct RealFlight {
  const char* file;
  int min_climbs;
  double max_wind;          // m/s
  double min_avg, max_avg;  // average speed, km/h
};

// Real flights: the totals match the fixes, and the climbs, wind and glides
// lie where soaring flights put them.
TEST(GroundTruthTest, RealFlightsGiveAPlausibleAnalysis) {
  const RealFlight kFlights[] = {
      {"igc/2016-11-08-xcs-aaa-02.igc", 5, 12.0, 60.0, 200.0},   // sailplane cross-country
      {"igc/new_zealand.igc", 5, 12.0, 60.0, 200.0},             // sailplane, over midnight UTC
      {"igc/opentri-xcontest-428.31.igc", 20, 8.0, 20.0, 80.0},  // paraglider cross-country
      {"igc/skytraxx21-2023-04-15.igc", 1, 5.0, 10.0, 60.0},     // paraglider, local
  };
  tv::test::DataFiles data;
  for (const RealFlight& f : kFlights) {
    SCOPED_TRACE(f.file);
    std::string path = data.Find(f.file);
    if (path.empty()) continue;
    std::vector<soarscope::test::Point> fixes =
        soarscope::test::ParseIgcFixes(tv::test::ReadFile(path));
    ASSERT_GT(fixes.size(), 100u);
    SetCenteringThresholdFlightData(2.0, 45.0);
    soarscope::test::Analyse(fixes);
    EXPECT_EQ(GetFlightTimeFlightData(), fixes.back().time - fixes.front().time);
    double straight =
        CalcDistance(fixes.front().lat, fixes.front().lon, fixes.back().lat, fixes.back().lon, 0.0);
    EXPECT_GE(GetTotalDistanceFlightData(), straight);
    EXPECT_GT(GetAverageSpeedFlightData(), f.min_avg);
    EXPECT_LT(GetAverageSpeedFlightData(), f.max_avg);
    EXPECT_GE(GetClimbCountFlightData(), f.min_climbs);
    EXPECT_LT(GetWindSpeedFlightData(), f.max_wind);
    double gain = 0.0;
    for (int32_t i = 0; i < GetClimbCountFlightData(); ++i) {
      EXPECT_GT(GetClimbRateFlightData(i), -5.0) << i;
      EXPECT_LT(GetClimbRateFlightData(i), 10.0) << i;
      gain += GetClimbRateFlightData(i);
    }
    // On average the circles climb.
    EXPECT_GT(gain / GetClimbCountFlightData(), 0.3);
    for (int32_t i = 0; i < GetStraightGlideCountFlightData(); ++i) {
      EXPECT_LT(GetStraightGlideSpeedFlightData(i), 300.0) << i;
      EXPECT_GE(GetStraightGlideDistanceFlightData(i), 0.0) << i;  // standing still is straight too
    }
  }
  TV_SKIP_IF_ANY_MISSING(data);
}

}  // namespace
