// Generated flights with known thermals, glides and wind, and the checks of
// the pilot's reading against what was flown: three thermals and four glides
// in a wind, the first glide across, into or down it, circled right or left;
// or an hour among the generator's ring of thermals, whose first and last
// glides go any way through the wind and whose last climb may be cut short.
// Positions are rounded as an IGC file holds them. Each case must find the
// climbs and glides flown, climb rates within 0.2 m/s, glide ratios within
// 10 % and the wind within 0.5 m/s and 10 degrees.
#ifndef HOST_ANALYSIS_TESTS_GROUND_TRUTH_H
#define HOST_ANALYSIS_TESTS_GROUND_TRUTH_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "flightgen/flightgen.h"
#include "host/analysis/pilot_analysis.h"

namespace ground_truth {

using tavrel::pilot::AnalyseFlight;
using tavrel::pilot::Reading;
using tavrel::pilot::Sample;

constexpr double kPi = 3.14159265358979323846;
constexpr double kMetresPerDegree = 111319.49;
constexpr double kRateTolerance = 0.2;        // m/s
constexpr double kRatioTolerance = 0.10;      // of the glide ratio flown
constexpr double kWindTolerance = 0.5;        // m/s, of the wind vector
constexpr double kDirectionTolerance = 10.0;  // degrees
// Circling shorter than this is no thermal, however much it turned.
constexpr double kMinClimb = 30.0;  // seconds

struct Case {
  double noise;   // metres, standard deviation per axis
  int interval;   // seconds between fixes
  double wind;    // m/s
  double from;    // degrees
  double course;  // degrees right of the bearing the wind blows from
  int turn;       // +1 right, -1 left: the sense of every climb
};

inline std::string Name(const Case& c) {
  char buf[128];
  std::snprintf(
      buf, sizeof buf, "noise %.1f m, every %d s, wind %.0f m/s from %.0f, course %.0f, turning %s",
      c.noise, c.interval, c.wind, c.from, c.from + c.course, c.turn > 0 ? "right" : "left");
  return buf;
}

inline std::vector<Sample> Samples(const flightgen::Flight& f) {
  std::vector<Sample> s;
  for (const flightgen::Fix& x : f.fixes) s.push_back({x.lat, x.lon, 1.0 * x.pressure_alt, x.utc});
  return s;
}

// A thermal `along` metres down the course and `across` metres to its right.
inline flightgen::Thermal Thermal(const flightgen::Params& p, double course, double along,
                                  double across, double strength, double top, int turn) {
  const double b = course * kPi / 180.0;
  const double east = along * std::sin(b) + across * std::cos(b);
  const double north = along * std::cos(b) - across * std::sin(b);
  const double east_scale = kMetresPerDegree * std::cos(p.start_lat * kPi / 180.0);
  return {p.start_lat + north / kMetresPerDegree, p.start_lon + east / east_scale, strength, top,
          turn};
}

// The course runs at `course` to the wind, with three thermals on it; the
// flight lasts until the glider could just glide home from the top of the
// third.
inline flightgen::Flight Fly(const Case& c) {
  flightgen::Params p;
  p.position_noise = c.noise;
  p.igc_rounding = true;
  p.interval = c.interval;
  p.wind_speed = c.wind;
  p.wind_from = c.from;
  const double course = c.from + c.course;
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

// What a pilot reads off the flight flown: a climb of less than one circle
// or half a minute is a turn on the way, not a thermal, and the glides
// either side of it are one.
inline std::vector<flightgen::Episode> AsRead(const flightgen::Flight& f, double circle) {
  std::vector<flightgen::Episode> out;
  for (const flightgen::Episode& e : f.episodes) {
    const double lasted = static_cast<double>(e.end - e.start);
    const bool turn = e.phase == flightgen::Phase::kClimb && std::max(circle, kMinClimb) > lasted;
    if (!out.empty() && out.back().phase == flightgen::Phase::kGlide &&
        (turn || e.phase == flightgen::Phase::kGlide)) {
      out.back().end = e.end;
      out.back().end_alt = e.end_alt;
      out.back().distance += e.distance;
      continue;
    }
    out.push_back(e);
  }
  return out;
}

inline std::vector<flightgen::Episode> Episodes(const std::vector<flightgen::Episode>& read,
                                                flightgen::Phase phase) {
  std::vector<flightgen::Episode> out;
  for (const flightgen::Episode& e : read) {
    if (e.phase == phase) out.push_back(e);
  }
  return out;
}

// Error of a wind (speed, bearing it blows from) against a wind vector
// (towards east and north), m/s.
inline double WindError(double speed, double from, double east, double north) {
  const double b = from * kPi / 180.0;
  return std::hypot(-speed * std::sin(b) - east, -speed * std::cos(b) - north);
}

struct Worst {
  double rate = 0.0, ratio = 0.0, wind = 0.0, direction = 0.0;
};

inline void CheckClimbs(const flightgen::Flight& f, const std::vector<flightgen::Episode>& read,
                        const Reading& r, Worst* worst) {
  const std::vector<flightgen::Episode> truth = Episodes(read, flightgen::Phase::kClimb);
  ASSERT_EQ(r.climbs.size(), truth.size());
  for (size_t i = 0; i < truth.size(); ++i) {
    SCOPED_TRACE("climb " + std::to_string(i + 1));
    const double error = std::fabs(r.climbs[i].rate - truth[i].ClimbRate());
    EXPECT_LE(error, kRateTolerance) << r.climbs[i].rate << " for " << truth[i].ClimbRate();
    EXPECT_EQ(r.climbs[i].turn, truth[i].turn);
    if (!r.climbs[i].wind_known) continue;
    const double wind =
        WindError(r.climbs[i].wind_speed, r.climbs[i].wind_from, f.wind_east, f.wind_north);
    EXPECT_LE(wind, kWindTolerance);
    worst->rate = std::max(worst->rate, error);
    worst->wind = std::max(worst->wind, wind);
  }
}

inline void CheckGlides(const std::vector<flightgen::Episode>& read, const Reading& r,
                        Worst* worst) {
  const std::vector<flightgen::Episode> truth = Episodes(read, flightgen::Phase::kGlide);
  ASSERT_EQ(r.glides.size(), truth.size());
  for (size_t i = 0; i < truth.size(); ++i) {
    SCOPED_TRACE("glide " + std::to_string(i + 1));
    const double error = std::fabs(r.glides[i].ratio / truth[i].GlideRatio() - 1.0);
    EXPECT_LE(error, kRatioTolerance) << r.glides[i].ratio << " for " << truth[i].GlideRatio();
    worst->ratio = std::max(worst->ratio, error);
  }
}

inline void CheckWind(double speed, double from, const flightgen::Flight& f, const Reading& r,
                      Worst* worst) {
  ASSERT_TRUE(r.wind_known);
  const double error = WindError(r.wind_speed, r.wind_from, f.wind_east, f.wind_north);
  EXPECT_LE(error, kWindTolerance) << r.wind_speed << " m/s from " << r.wind_from;
  worst->wind = std::max(worst->wind, error);
  if (speed == 0.0) return;
  const double direction = std::fabs(std::remainder(r.wind_from - from, 360.0));
  EXPECT_LE(direction, kDirectionTolerance) << r.wind_from;
  worst->direction = std::max(worst->direction, direction);
}

inline void Check(const flightgen::Params& p, const flightgen::Flight& f, Worst* worst) {
  const std::vector<flightgen::Episode> read = AsRead(f, p.circle_period);
  const Reading r = AnalyseFlight(Samples(f));
  CheckClimbs(f, read, r, worst);
  CheckGlides(read, r, worst);
  CheckWind(p.wind_speed, p.wind_from, f, r, worst);
}

// Flies case `c` and checks the reading of it.
inline void CheckCase(const Case& c, Worst* worst) {
  SCOPED_TRACE(Name(c));
  const flightgen::Flight f = Fly(c);
  ASSERT_EQ(Episodes(f.episodes, flightgen::Phase::kClimb).size(), 3u);
  ASSERT_EQ(Episodes(f.episodes, flightgen::Phase::kGlide).size(), 4u);
  flightgen::Params p;
  p.wind_speed = c.wind;
  p.wind_from = c.from;
  Check(p, f, worst);
}

// An hour among the ring of thermals that `seed` places, circled right and
// left by turns, in a wind of `speed` m/s from `from` degrees, logged every
// `interval` s with 1.5 m of noise per seed modulo 3.
inline void CheckRing(uint32_t seed, double speed, double from, int interval, Worst* worst) {
  flightgen::Params p;
  p.seed = seed;
  p.wind_speed = speed;
  p.wind_from = from;
  p.interval = interval;
  p.position_noise = 1.5 * (seed % 3);
  p.igc_rounding = true;
  SCOPED_TRACE("seed " + std::to_string(seed) + ", " +
               Name({p.position_noise, interval, speed, from, 0.0, 0}));
  Check(p, flightgen::Generate(p), worst);
}

}  // namespace ground_truth

#endif
