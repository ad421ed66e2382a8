// The generated flights: fix times and count, continuity, wind drift of the
// circles, the episodes' bookkeeping and the IGC text.
#include "flightgen/flightgen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The same metres per degree that the generator's local plane uses.
constexpr double kMetresPerDegree = 111319.49079327357;

// Metres east and north from a to b on a local plane.
void Offset(const flightgen::Fix& a, const flightgen::Fix& b, double& east, double& north) {
  north = (b.lat - a.lat) * kMetresPerDegree;
  // East distance shrinks with the cosine of a's latitude, as on the generator's plane; this is
  // close enough for the few metres between nearby fixes.
  east = (b.lon - a.lon) * kMetresPerDegree * std::cos(a.lat * 3.14159265358979 / 180.0);
}

TEST(FlightgenTest, FixesAreOneSecondApartFromTheStartTime) {
  flightgen::Params p;
  p.duration = 1800;
  flightgen::Flight f = flightgen::Generate(p);
  // At an interval of 1, 1800 s gives 1800 / 1 + 1 = 1801 fixes, because both ends are logged.
  ASSERT_EQ(f.fixes.size(), 1801u);
  // The default date, 12 July 2026, plus the default start of 36000 s (10:00:00 UTC).
  EXPECT_EQ(f.fixes.front().utc, flightgen::UnixDay(2026, 7, 12) + 36000);
  for (size_t i = 1; i < f.fixes.size(); ++i) ASSERT_EQ(f.fixes[i].utc, f.fixes[i - 1].utc + 1);
}

TEST(FlightgenTest, FixCountOverridesDurationForAnyLength) {
  // One fix leaves no time in the air; 36000 checks a long flight.
  const int kCounts[] = {1, 2, 3, 10, 36000};
  for (int n : kCounts) {
    SCOPED_TRACE(n);
    flightgen::Params p;
    p.fixes = n;
    flightgen::Flight f = flightgen::Generate(p);
    ASSERT_EQ(f.fixes.size(), static_cast<size_t>(n));
    // Even a single fix must give episodes that span exactly the logged time.
    EXPECT_EQ(f.episodes.front().start, f.fixes.front().utc);
    EXPECT_EQ(f.episodes.back().end, f.fixes.back().utc);
  }
}

TEST(FlightgenTest, SuccessiveFixesNeverJumpFurtherThanGroundSpeed) {
  flightgen::Params p;
  p.duration = 5400;
  flightgen::Flight f = flightgen::Generate(p);
  // Ground speed can never exceed airspeed plus wind speed; the 0.01 covers rounding.
  double most = p.airspeed + p.wind_speed + 0.01;
  for (size_t i = 1; i < f.fixes.size(); ++i) {
    double east, north;
    Offset(f.fixes[i - 1], f.fixes[i], east, north);
    ASSERT_LE(std::hypot(east, north), most) << "fix " << i;
    ASSERT_LE(std::abs(f.fixes[i].pressure_alt - f.fixes[i - 1].pressure_alt), 5) << "fix " << i;
  }
}

TEST(FlightgenTest, TakesOffClimbsAndLands) {
  flightgen::Params p;
  p.duration = 3600;
  flightgen::Flight f = flightgen::Generate(p);
  ASSERT_GE(f.episodes.size(), 4u);
  EXPECT_EQ(f.episodes.front().phase, flightgen::Phase::kGround);
  EXPECT_EQ(f.episodes.back().phase, flightgen::Phase::kGround);
  // The first fix is on the ground at the default take-off altitude of 2000 m.
  EXPECT_EQ(f.fixes.front().gps_alt, 2000);
  // 1 m of tolerance allows for the GPS altitude's noise and rounding.
  EXPECT_NEAR(f.fixes.back().gps_alt, 1000, 1);
  int climbs = 0;
  for (size_t i = 0; i < f.episodes.size(); ++i) {
    const flightgen::Episode& e = f.episodes[i];
    if (i > 0) {
      // Episodes follow each other without gaps: each one starts where the one before it ended.
      EXPECT_EQ(e.start, f.episodes[i - 1].end);
    }
    if (e.phase != flightgen::Phase::kClimb) continue;
    ++climbs;
    double strength = f.thermals[static_cast<size_t>(e.thermal)].strength;
    // Each climb second adds strength minus sink plus up to ±0.3 m of noise, and over a whole
    // climb the noise averages to well within 0.1 m/s.
    EXPECT_NEAR(e.ClimbRate(), strength - p.sink, 0.1);
  }
  EXPECT_GE(climbs, 2);
}

// Over whole circles the glider comes back to the same place in the air,
// so on the ground it has moved exactly with the wind.
TEST(FlightgenTest, CirclesDriftWithTheWind) {
  struct Case {
    double speed, from, east, north;
  } const kCases[] = {{5.0, 270.0, 5.0, 0.0}, {4.0, 0.0, 0.0, -4.0}, {3.0, 135.0, -2.1213, 2.1213}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.from);
    flightgen::Params p;
    p.wind_speed = c.speed;
    p.wind_from = c.from;
    // A 20 s circle turns 18° a second, so 80 s is exactly four whole circles.
    p.circle_period = 20.0;
    flightgen::Flight f = flightgen::Generate(p);
    EXPECT_NEAR(f.wind_east, c.east, 1e-3);
    EXPECT_NEAR(f.wind_north, c.north, 1e-3);
    int checked = 0;
    for (const flightgen::Episode& e : f.episodes) {
      // Only climbs of at least 100 s are used, so the 80 s window starting one second in always
      // falls inside the climb.
      if (e.phase != flightgen::Phase::kClimb || e.end - e.start < 100) continue;
      // Fixes are one second apart from the first fix, so this is the climb's first circling step.
      size_t a = static_cast<size_t>(e.start - f.fixes.front().utc) + 1;
      size_t b = a + 80;  // four whole circles
      double east, north;
      Offset(f.fixes[a], f.fixes[b], east, north);
      EXPECT_NEAR(east, c.east * 80.0, 3.0);
      EXPECT_NEAR(north, c.north * 80.0, 3.0);
      ++checked;
    }
    EXPECT_GE(checked, 1);
  }
}

TEST(FlightgenTest, IgcTextHasHeaderAndFixedWidthBRecordsWithCrLf) {
  flightgen::Params p;
  p.fixes = 5;
  // 23:59:58, so five fixes run from 235958 to 000002, across midnight UTC.
  p.start_time = 23 * 3600 + 59 * 60 + 58;  // crosses midnight UTC
  p.start_lat = -33.5;
  p.start_lon = -70.25;
  flightgen::Flight f = flightgen::Generate(p);
  std::string igc = flightgen::ToIgc(p, f);
  EXPECT_EQ(igc.rfind("AXFG001", 0), 0u);
  EXPECT_NE(igc.find("\r\nHFDTE120726\r\n"), std::string::npos);
  // The first B record: 33°30.000' S, 070°15.000' W, a pressure altitude of 2000 - 20 = 1980 and a
  // GPS altitude of 2000.
  EXPECT_NE(igc.find("\r\nB2359583330000S07015000WA0198002000\r\n"), std::string::npos);
  EXPECT_NE(igc.find("\r\nB000000"), std::string::npos);
  EXPECT_NE(igc.find("\r\nB000002"), std::string::npos);
  size_t lines = 0;
  for (size_t pos = 0; (pos = igc.find('\n', pos)) != std::string::npos; ++pos, ++lines)
    ASSERT_EQ(igc[pos - 1], '\r');
  // The header has 10 lines, plus one B record per fix, each ending in CR LF.
  EXPECT_EQ(lines, 10u + 5u);
}

TEST(FlightgenTest, LogsEveryIntervalOverTheSameFlight) {
  flightgen::Params p;
  p.duration = 1800;
  const flightgen::Flight every_second = flightgen::Generate(p);
  for (int interval : {2, 5}) {
    SCOPED_TRACE(interval);
    p.interval = interval;
    const flightgen::Flight f = flightgen::Generate(p);
    // 1800 s gives 901 fixes at 2 s and 361 fixes at 5 s.
    ASSERT_EQ(f.fixes.size(), static_cast<size_t>(1800 / interval + 1));
    for (size_t i = 0; i < f.fixes.size(); ++i) {
      const flightgen::Fix& a = f.fixes[i];
      // Fix i at interval k is step i*k of the one-second flight, because the altitude noise is
      // drawn at every step, logged or not.
      const flightgen::Fix& b = every_second.fixes[i * static_cast<size_t>(interval)];
      ASSERT_EQ(a.utc, b.utc);
      ASSERT_EQ(a.lat, b.lat);
      ASSERT_EQ(a.pressure_alt, b.pressure_alt);
    }
    ASSERT_EQ(f.episodes.size(), every_second.episodes.size());
    EXPECT_EQ(f.episodes.back().end, f.fixes.back().utc);
  }
}

// The logged positions scatter around the flown ones by the noise asked
// for, and nothing else about the flight changes.
TEST(FlightgenTest, PositionNoiseHasTheGivenSpread) {
  flightgen::Params p;
  p.duration = 3600;
  // The position noise has its own generator, so adding it changes only the logged positions, not
  // the altitudes or the episodes.
  const flightgen::Flight clean = flightgen::Generate(p);
  p.position_noise = 3.0;
  const flightgen::Flight noisy = flightgen::Generate(p);
  ASSERT_EQ(noisy.fixes.size(), clean.fixes.size());
  double sum_east = 0.0, sum_north = 0.0, squares = 0.0;
  for (size_t i = 0; i < clean.fixes.size(); ++i) {
    double east, north;
    Offset(clean.fixes[i], noisy.fixes[i], east, north);
    sum_east += east;
    sum_north += north;
    squares += east * east + north * north;
    ASSERT_EQ(noisy.fixes[i].pressure_alt, clean.fixes[i].pressure_alt);
  }
  const double n = static_cast<double>(clean.fixes.size());
  // squares sums both axes, so dividing by 2n gives the spread per axis; with 3601 fixes the
  // spread lands near 3 m.
  EXPECT_NEAR(std::sqrt(squares / (2.0 * n)), 3.0, 0.15);
  EXPECT_NEAR(sum_east / n, 0.0, 0.2);
  EXPECT_NEAR(sum_north / n, 0.0, 0.2);
  EXPECT_EQ(flightgen::TruthText(noisy), flightgen::TruthText(clean));
}

// Rounded positions are whole thousandths of a minute, the very values the
// IGC text carries.
TEST(FlightgenTest, IgcRoundingKeepsWhatTheIgcFileHolds) {
  flightgen::Params p;
  p.duration = 600;
  p.start_lat = -33.5;
  p.start_lon = -70.25;
  p.position_noise = 1.5;
  // The IGC text of the same flight without rounding; Angle rounds the same way when it prints, so
  // the two texts must be equal.
  const std::string igc = flightgen::ToIgc(p, flightgen::Generate(p));
  p.igc_rounding = true;
  const flightgen::Flight f = flightgen::Generate(p);
  EXPECT_EQ(flightgen::ToIgc(p, f), igc);
  for (const flightgen::Fix& fix : f.fixes) {
    for (double deg : {fix.lat, fix.lon}) {
      const double thousandths = deg * 60000.0;
      ASSERT_NEAR(thousandths, std::round(thousandths), 1e-6) << deg;
    }
  }
  // 0.5 thousandths plus a little rounds away from zero to one whole thousandth, and the sign is
  // kept.
  EXPECT_EQ(flightgen::IgcRounded(-0.5 / 60000.0 - 1e-12), -1.0 / 60000.0);
  // 10.12345 degrees is 607407 thousandths of a minute exactly.
  EXPECT_EQ(flightgen::IgcRounded(10.12345), 607407.0 / 60000.0);
}

TEST(FlightgenTest, SameSeedSameFlight) {
  flightgen::Params p;
  p.duration = 600;
  std::string a = flightgen::ToIgc(p, flightgen::Generate(p));
  EXPECT_EQ(a, flightgen::ToIgc(p, flightgen::Generate(p)));
  p.seed = 2;
  // Another seed changes both the noise and the default thermals, so the text must differ.
  EXPECT_NE(a, flightgen::ToIgc(p, flightgen::Generate(p)));
}

}  // namespace
