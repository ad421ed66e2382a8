// Flight generator: a synthetic soaring flight with a steady wind and known
// thermals, logged every second or every few seconds, with the ground truth
// of what it flew.
//
// The glider takes off, glides to each thermal in turn (the thermals drift
// with the wind from the moment it sets off for them), circles in it while it
// climbs to the thermal's top, glides on, and lands when the flight's time is
// up. Positions are computed on a local plane around the start position, one
// step a second; the logger records every interval-th step, optionally with
// the position noise of a GPS receiver and rounded as an IGC file rounds.
#ifndef FLIGHTGEN_FLIGHTGEN_H
#define FLIGHTGEN_FLIGHTGEN_H

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace flightgen {

struct Thermal {
  double lat = 0.0;       // source position, degrees north
  double lon = 0.0;       // source position, degrees east
  double strength = 3.0;  // rising speed of the air, m/s
  double top = 2500.0;    // height where the climb ends, metres
  int turn = 0;           // +1 circles right (clockwise), -1 left, 0 alternate by thermal
};

struct Params {
  double start_lat = 47.0;  // take-off, degrees north
  double start_lon = 11.0;  // take-off, degrees east
  int year = 2026;          // date of the flight (UTC)
  int month = 7;
  int day = 12;
  int start_time = 36000;         // take-off site switch-on, UTC seconds of the day
  double takeoff_alt = 2000;      // metres
  double landing_alt = 1000;      // metres
  double wind_speed = 5.0;        // m/s
  double wind_from = 270.0;       // direction the wind blows from, bearing degrees
  std::vector<Thermal> thermals;  // empty: a ring of thermals around take-off
  double airspeed = 10.0;         // m/s, gliding and circling
  double sink = 1.0;              // still-air sink, m/s
  double circle_period = 22.0;    // seconds per full circle
  int duration = 3600;            // seconds from first to last fix
  int fixes = 0;                  // when > 0, the number of fixes (overrides duration)
  uint32_t seed = 1;              // noise and default thermals
  int ground_seconds = 60;        // time on the ground before take-off and after landing
  int interval = 1;               // seconds between logged fixes (1 or more)
  double position_noise = 0.0;    // standard deviation of the logged position, metres per axis
  bool igc_rounding = false;      // log positions rounded to 0.001 minute, as an IGC file holds
};

// A logged fix: the position as the logger recorded it (with its noise and
// rounding), the altitudes of the true height.
struct Fix {
  int64_t utc = 0;           // Unix UTC seconds
  double lat = 0.0;          // degrees north
  double lon = 0.0;          // degrees east
  int32_t pressure_alt = 0;  // metres
  int32_t gps_alt = 0;       // metres
};

enum class Phase { kGround, kGlide, kClimb };

// One episode of the flight as flown, to the second (with a logging interval
// above 1 s its ends may fall between two fixes).
struct Episode {
  Phase phase = Phase::kGround;
  int64_t start = 0;       // Unix UTC seconds where it begins
  int64_t end = 0;         // Unix UTC seconds where it ends
  double start_alt = 0.0;  // metres
  double end_alt = 0.0;    // metres
  int turn = 0;            // climbs: +1 right (clockwise), -1 left
  int thermal = -1;        // climbs: index into the thermals used
  double distance = 0.0;   // glides: ground distance flown, metres

  double ClimbRate() const {
    return end > start ? (end_alt - start_alt) / static_cast<double>(end - start) : 0.0;
  }
  // Glides: ground distance per metre of height lost (0 when none was lost).
  double GlideRatio() const { return start_alt > end_alt ? distance / (start_alt - end_alt) : 0.0; }
};

struct Flight {
  std::vector<Thermal> thermals;  // the thermals used (the given ones or the default ring)
  std::vector<Fix> fixes;
  std::vector<Episode> episodes;
  double wind_east = 0.0;   // wind vector the air moves with, m/s
  double wind_north = 0.0;  // wind vector the air moves with, m/s
};

Flight Generate(const Params& params);

// The flight as an IGC file: A record, H records (date, pilot, glider,
// datum), one B record per fix, CR LF line ends.
std::string ToIgc(const Params& params, const Flight& flight);

// Ground truth as text, one episode a line.
std::string TruthText(const Flight& flight);

// Unix UTC seconds of 00:00 on a date of the Gregorian calendar.
int64_t UnixDay(int year, int month, int day);

// An angle in degrees rounded to the 0.001 minute of an IGC B record.
double IgcRounded(double degrees);

}  // namespace flightgen

#endif
