// flightgen: writes a synthetic soaring flight as an IGC file to standard output.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "flightgen/flightgen.h"

namespace {

// Longest flight made: 1000 hours, far beyond any real one.
constexpr double kMaxSeconds = 3.6e6;

const char kUsage[] =
    "usage: flightgen [options] > flight.igc\n"
    "  --lat DEG --lon DEG        take-off position (47.0, 11.0)\n"
    "  --date DDMMYY              date of the flight, UTC (120726)\n"
    "  --time HHMMSS              time of the first fix, UTC (100000)\n"
    "  --takeoff-alt M            take-off altitude (2000)\n"
    "  --landing-alt M            landing altitude (1000)\n"
    "  --wind M/S --wind-from DEG steady wind and the bearing it blows from (5, 270)\n"
    "  --thermal LAT,LON,CLIMB,TOP[,L|R]  a thermal (repeat; none: a ring around take-off)\n"
    "  --airspeed M/S --sink M/S  glider speed and still-air sink (10, 1)\n"
    "  --circle S                 seconds per circle (22)\n"
    "  --duration S | --fixes N   length of the flight (3600 s)\n"
    "  --interval S               seconds between fixes (1)\n"
    "  --noise M                  GPS position noise, standard deviation per axis (0 m)\n"
    "  --seed N                   noise and default thermals (1)\n"
    "  --truth FILE               also write the ground truth (episodes) to FILE\n";

// Reads at most five comma-separated fields, and text after a fifth is ignored; fewer than four
// fails. Fields are read with atof, so a field that is not a number becomes 0.
// "47.1,11.2,3,2500,L" gives a left-circling thermal.
bool ParseThermal(const std::string& text, flightgen::Thermal& t) {
  std::stringstream in(text);
  std::string field[5];
  int n = 0;
  while (n < 5 && std::getline(in, field[n], ',')) ++n;
  if (n < 4) return false;
  t.lat = std::atof(field[0].c_str());
  t.lon = std::atof(field[1].c_str());
  t.strength = std::atof(field[2].c_str());
  t.top = std::atof(field[3].c_str());
  // A fifth field of "L" or "l" means left (-1), and any other fifth field means right (+1). With
  // no fifth field, 0 lets the simulator alternate the direction from one climb to the next.
  t.turn = n == 5 ? (field[4] == "L" || field[4] == "l" ? -1 : 1) : 0;
  return true;
}

// Needs exactly six characters, DDMMYY. The day is checked only against 1..31 and not against the
// month, and the year is always 2000 plus YY, so "120726" is 12 July 2026.
bool ParseDate(const std::string& v, flightgen::Params& p) {
  if (v.size() != 6) return false;
  int d = std::atoi(v.substr(0, 2).c_str()), m = std::atoi(v.substr(2, 2).c_str());
  if (d < 1 || d > 31 || m < 1 || m > 12) return false;
  p.day = d;
  p.month = m;
  p.year = 2000 + std::atoi(v.substr(4, 2).c_str());
  return true;
}

bool ParseTime(const std::string& v, flightgen::Params& p) {
  if (v.size() != 6) return false;
  int h = std::atoi(v.substr(0, 2).c_str()), m = std::atoi(v.substr(2, 2).c_str());
  int s = std::atoi(v.substr(4, 2).c_str());
  // Only upper bounds are checked; "235958" gives 86398 seconds of the day.
  if (h > 23 || m > 59 || s > 59) return false;
  p.start_time = h * 3600 + m * 60 + s;
  return true;
}

// Applies one option with its value; false when it is unknown or bad.
bool Apply(const std::string& opt, const std::string& v, flightgen::Params& p, std::string& truth) {
  // Every option's value is parsed as a number here, even for options that do not use it; a value
  // that is not a number reads as 0 and is accepted.
  double x = std::atof(v.c_str());
  if (opt == "--lat")
    p.start_lat = x;
  else if (opt == "--lon")
    p.start_lon = x;
  else if (opt == "--date")
    return ParseDate(v, p);
  else if (opt == "--time")
    return ParseTime(v, p);
  else if (opt == "--takeoff-alt")
    p.takeoff_alt = x;
  else if (opt == "--landing-alt")
    p.landing_alt = x;
  else if (opt == "--wind")
    p.wind_speed = x;
  else if (opt == "--wind-from")
    p.wind_from = x;
  else if (opt == "--airspeed")
    p.airspeed = x;
  else if (opt == "--sink")
    p.sink = x;
  else if (opt == "--circle")
    p.circle_period = x;
  else if (opt == "--duration")
    p.duration = std::atoi(v.c_str());
  else if (opt == "--fixes")
    p.fixes = std::atoi(v.c_str());
  else if (opt == "--interval")
    p.interval = std::atoi(v.c_str());
  else if (opt == "--noise")
    p.position_noise = x;
  else if (opt == "--seed")
    p.seed = static_cast<uint32_t>(std::strtoul(v.c_str(), nullptr, 10));
  else if (opt == "--truth")
    truth = v;
  else if (opt == "--thermal") {
    flightgen::Thermal t;
    if (!ParseThermal(v, t)) return false;
    p.thermals.push_back(t);
  } else {
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  flightgen::Params params;
  std::string truth;
  // Each option takes exactly the next argument as its value, so the loop steps two at a time;
  // --help is recognised only where an option is expected.
  for (int i = 1; i < argc; ++i) {
    std::string opt = argv[i];
    if (opt == "--help" || opt == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // Fails when the last option has no value or when Apply rejects the option, printing the usage
    // to standard error with exit status 2.
    if (i + 1 >= argc || !Apply(opt, argv[i + 1], params, truth)) {
      std::fprintf(stderr, "flightgen: bad option %s\n%s", opt.c_str(), kUsage);
      return 2;
    }
    ++i;
  }
  // Checked only after all options are read, so the order of options does not matter.
  if (params.airspeed <= 0.0 || params.circle_period <= 0.0 || params.interval < 1 ||
      params.position_noise < 0.0) {
    std::fprintf(stderr,
                 "flightgen: airspeed, circle time and interval must be positive, noise not "
                 "negative\n");
    return 2;
  }
  // The simulator keeps every second of the flight in memory.
  const double seconds = params.fixes > 0 ? 1.0 * params.fixes * params.interval : params.duration;
  if (seconds > kMaxSeconds) {
    std::fprintf(stderr, "flightgen: a flight lasts at most %.0f seconds\n", kMaxSeconds);
    return 2;
  }
  flightgen::Flight flight = flightgen::Generate(params);
  std::string igc = flightgen::ToIgc(params, flight);
  // The IGC text is written before the truth file, so a failure writing the truth file still
  // leaves the flight on standard output but exits with status 1.
  std::fwrite(igc.data(), 1, igc.size(), stdout);
  if (!truth.empty()) {
    // Binary mode writes the truth text's "\n" line ends unchanged.
    std::ofstream out(truth, std::ios::binary);
    out << flightgen::TruthText(flight);
    if (!out) {
      std::fprintf(stderr, "flightgen: cannot write %s\n", truth.c_str());
      return 1;
    }
  }
  // The exit status reports whether flushing standard output succeeded, so a failed write shows up
  // as status 1.
  return std::fflush(stdout) == 0 ? 0 : 1;
}
