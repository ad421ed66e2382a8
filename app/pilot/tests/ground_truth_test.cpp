// The pilot's reading of generated flights against what they flew: three
// thermals and four glides in winds of up to 8 m/s from several sides,
// circled right or left, logged every 1, 2 or 5 s with 0 to 3 m of GPS
// noise, positions rounded as an IGC file holds them. Each case must find
// the climbs and glides flown, climb rates within 0.2 m/s, glide ratios
// within 10 % and the wind within 0.5 m/s and 10 degrees.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "flightgen/flightgen.h"
#include "pilot/pilot_analysis.h"

namespace {

using tavrel::pilot::AnalyseFlight;
using tavrel::pilot::Reading;
using tavrel::pilot::Sample;

constexpr double kPi = 3.14159265358979323846;
constexpr double kMetresPerDegree = 111319.49;
constexpr double kRateTolerance = 0.2;        // m/s
constexpr double kRatioTolerance = 0.10;      // of the glide ratio flown
constexpr double kWindTolerance = 0.5;        // m/s, of the wind vector
constexpr double kDirectionTolerance = 10.0;  // degrees

struct Case {
  double noise;  // metres, standard deviation per axis
  int interval;  // seconds between fixes
  double wind;   // m/s
  double from;   // degrees
  int turn;      // +1 right, -1 left: the sense of every climb
};

std::string Name(const Case& c) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "noise %.1f m, every %d s, wind %.0f m/s from %.0f, turning %s",
                c.noise, c.interval, c.wind, c.from, c.turn > 0 ? "right" : "left");
  return buf;
}

std::vector<Sample> Samples(const flightgen::Flight& f) {
  std::vector<Sample> s;
  for (const flightgen::Fix& x : f.fixes) s.push_back({x.lat, x.lon, 1.0 * x.pressure_alt, x.utc});
  return s;
}

// A thermal `along` metres down the course and `across` metres to its right.
flightgen::Thermal Thermal(const flightgen::Params& p, double course, double along, double across,
                           double strength, double top, int turn) {
  const double b = course * kPi / 180.0;
  const double east = along * std::sin(b) + across * std::cos(b);
  const double north = along * std::cos(b) - across * std::sin(b);
  const double east_scale = kMetresPerDegree * std::cos(p.start_lat * kPi / 180.0);
  return {p.start_lat + north / kMetresPerDegree, p.start_lon + east / east_scale, strength, top,
          turn};
}

// The course runs across the wind, with three thermals on it; the flight
// lasts until the glider could just glide home from the top of the third.
flightgen::Flight Fly(const Case& c) {
  flightgen::Params p;
  p.position_noise = c.noise;
  p.igc_rounding = true;
  p.interval = c.interval;
  p.wind_speed = c.wind;
  p.wind_from = c.from;
  const double course = c.from + 90.0;
  p.thermals = {Thermal(p, course, 3000, 600, 3.0, 2800, c.turn),
                Thermal(p, course, 7000, -600, 2.5, 2900, c.turn),
                Thermal(p, course, 11000, 400, 3.5, 3000, c.turn)};
  p.duration = 9000;
  const flightgen::Flight long_flight = flightgen::Generate(p);
  int climbs = 0;
  for (const flightgen::Episode& e : long_flight.episodes) {
    if (e.phase != flightgen::Phase::kClimb || ++climbs < 3) continue;
    const double top = static_cast<double>(e.end - long_flight.fixes.front().utc);
    p.duration = static_cast<int>(top + (e.end_alt - p.landing_alt) / p.sink) + p.ground_seconds;
    break;
  }
  return flightgen::Generate(p);
}

std::vector<flightgen::Episode> Episodes(const flightgen::Flight& f, flightgen::Phase phase) {
  std::vector<flightgen::Episode> out;
  for (const flightgen::Episode& e : f.episodes) {
    if (e.phase == phase) out.push_back(e);
  }
  return out;
}

// Error of a wind (speed, bearing it blows from) against a wind vector
// (towards east and north), m/s.
double WindError(double speed, double from, double east, double north) {
  const double b = from * kPi / 180.0;
  return std::hypot(-speed * std::sin(b) - east, -speed * std::cos(b) - north);
}

struct Worst {
  double rate = 0.0, ratio = 0.0, wind = 0.0, direction = 0.0;
};

void CheckClimbs(const flightgen::Flight& f, const Reading& r, Worst* worst) {
  const std::vector<flightgen::Episode> truth = Episodes(f, flightgen::Phase::kClimb);
  ASSERT_EQ(r.climbs.size(), truth.size());
  for (size_t i = 0; i < truth.size(); ++i) {
    SCOPED_TRACE("climb " + std::to_string(i + 1));
    const double error = std::fabs(r.climbs[i].rate - truth[i].ClimbRate());
    EXPECT_LE(error, kRateTolerance) << r.climbs[i].rate << " for " << truth[i].ClimbRate();
    EXPECT_EQ(r.climbs[i].turn, truth[i].turn);
    ASSERT_TRUE(r.climbs[i].wind_known);
    const double wind =
        WindError(r.climbs[i].wind_speed, r.climbs[i].wind_from, f.wind_east, f.wind_north);
    EXPECT_LE(wind, kWindTolerance);
    worst->rate = std::max(worst->rate, error);
    worst->wind = std::max(worst->wind, wind);
  }
}

void CheckGlides(const flightgen::Flight& f, const Reading& r, Worst* worst) {
  const std::vector<flightgen::Episode> truth = Episodes(f, flightgen::Phase::kGlide);
  ASSERT_EQ(r.glides.size(), truth.size());
  for (size_t i = 0; i < truth.size(); ++i) {
    SCOPED_TRACE("glide " + std::to_string(i + 1));
    const double error = std::fabs(r.glides[i].ratio / truth[i].GlideRatio() - 1.0);
    EXPECT_LE(error, kRatioTolerance) << r.glides[i].ratio << " for " << truth[i].GlideRatio();
    worst->ratio = std::max(worst->ratio, error);
  }
}

void CheckWind(const Case& c, const flightgen::Flight& f, const Reading& r, Worst* worst) {
  ASSERT_TRUE(r.wind_known);
  const double error = WindError(r.wind_speed, r.wind_from, f.wind_east, f.wind_north);
  EXPECT_LE(error, kWindTolerance) << r.wind_speed << " m/s from " << r.wind_from;
  worst->wind = std::max(worst->wind, error);
  if (c.wind == 0.0) return;
  const double direction = std::fabs(std::remainder(r.wind_from - c.from, 360.0));
  EXPECT_LE(direction, kDirectionTolerance) << r.wind_from;
  worst->direction = std::max(worst->direction, direction);
}

TEST(PilotGroundTruthTest, FindsWhatWasFlownWithNoiseAtEveryInterval) {
  const double kNoises[] = {0.0, 1.5, 3.0};
  const int kIntervals[] = {1, 2, 5};
  const double kWinds[][2] = {{0.0, 0.0}, {5.0, 270.0}, {8.0, 45.0}, {8.0, 200.0}};
  std::string table = "noise  every  worst climb rate  glide ratio  wind      direction\n";
  for (double noise : kNoises) {
    for (int interval : kIntervals) {
      Worst worst;
      for (const auto& wind : kWinds) {
        for (int turn : {1, -1}) {
          const Case c{noise, interval, wind[0], wind[1], turn};
          SCOPED_TRACE(Name(c));
          const flightgen::Flight f = Fly(c);
          ASSERT_EQ(Episodes(f, flightgen::Phase::kClimb).size(), 3u);
          ASSERT_EQ(Episodes(f, flightgen::Phase::kGlide).size(), 4u);
          const Reading r = AnalyseFlight(Samples(f));
          CheckClimbs(f, r, &worst);
          CheckGlides(f, r, &worst);
          CheckWind(c, f, r, &worst);
        }
      }
      char line[128];
      std::snprintf(line, sizeof line,
                    "%3.1f m  %d s    %.3f m/s         %4.1f %%       %.2f m/s  %.1f\n", noise,
                    interval, worst.rate, 100.0 * worst.ratio, worst.wind, worst.direction);
      table += line;
    }
  }
  std::fputs(table.c_str(), stdout);
}

}  // namespace
