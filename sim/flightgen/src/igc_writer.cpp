// The generated flight as IGC text, and its ground truth as readable text.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "flightgen/flightgen.h"

namespace flightgen {
namespace {

// Degrees as DDMMmmm (DDDMMmmm for longitudes) and the hemisphere letter.
std::string Angle(double deg, int degree_digits, char pos, char neg) {
  // Rounds to whole thousandths of a minute first, then splits them, so a value that rounds up
  // carries into the next minute or degree; for example 47.5 gives 2850000 thousandths, which is
  // 47 degrees and 30000 (30.000 minutes), written "4730000N".
  long thousandths = std::lround(std::fabs(deg) * 60000.0);
  char buf[32];  // room for any long, so that nothing is cut
  std::snprintf(buf, sizeof buf, "%0*ld%05ld%c", degree_digits, thousandths / 60000,
                thousandths % 60000, deg < 0.0 ? neg : pos);
  return buf;
}

// Five characters, a minus sign taking the first place below zero.
std::string Altitude(int32_t metres) {
  char buf[16];
  // The clamp keeps the field at five characters: -9999 to 99999, so -5 becomes "-0005" and 1980
  // becomes "01980".
  std::snprintf(buf, sizeof buf, "%05d", static_cast<int>(std::clamp(metres, -9999, 99999)));
  return buf;
}

std::string BRecord(const Fix& f) {
  // Adding 86400 before the second modulo keeps the result in 0..86399 for times before 1970; utc
  // -1 gives 86399, printed as 235959.
  int64_t day_seconds = ((f.utc % 86400) + 86400) % 86400;
  char time[8];
  std::snprintf(time, sizeof time, "%02d%02d%02d", static_cast<int>(day_seconds / 3600),
                static_cast<int>(day_seconds / 60 % 60), static_cast<int>(day_seconds % 60));
  // Every B record has the same 37 characters: B, 6 for the time, 8 for latitude, 9 for longitude,
  // A, two 5-character altitudes and CR LF.
  return "B" + std::string(time) + Angle(f.lat, 2, 'N', 'S') + Angle(f.lon, 3, 'E', 'W') + "A" +
         Altitude(f.pressure_alt) + Altitude(f.gps_alt) + "\r\n";
}

std::string Header(const Params& p) {
  char date[16];
  // Each part is taken modulo 100 so that it always fits two digits; 12 July 2026 gives "120726".
  std::snprintf(date, sizeof date, "%02d%02d%02d", p.day % 100, p.month % 100, p.year % 100);
  std::string h = "AXFG001 FLIGHTGEN\r\n";
  h += "HFDTE" + std::string(date) + "\r\n";
  h += "HFFXA035\r\n";
  h += "HFPLTPILOTINCHARGE:Sim Pilot\r\n";
  h += "HFGTYGLIDERTYPE:Generic paraglider\r\n";
  h += "HFGIDGLIDERID:FG-" + std::to_string(p.seed) + "\r\n";
  h += "HFDTM100GPSDATUM:WGS-1984\r\n";
  h += "HFFTYFRTYPE:tavrel,flightgen\r\n";
  h += "HFGPSRECEIVER:simulated\r\n";
  h += "HFPRSPRESSALTSENSOR:simulated\r\n";
  return h;
}

const char* PhaseName(Phase phase) {
  switch (phase) {
    case Phase::kGround:
      return "ground";
    case Phase::kGlide:
      return "glide";
    case Phase::kClimb:
      return "climb";
  }
  // Reached only for a value outside the three named phases.
  return "?";
}

}  // namespace

double IgcRounded(double degrees) {
  // Rounding the absolute value and restoring the sign afterwards makes positive and negative
  // angles round alike, matching what Angle prints.
  double thousandths = static_cast<double>(std::lround(std::fabs(degrees) * 60000.0));
  return std::copysign(thousandths / 60000.0, degrees);
}

std::string ToIgc(const Params& params, const Flight& flight) {
  std::string out = Header(params);
  // 37 is the length of each B record.
  out.reserve(out.size() + flight.fixes.size() * 37);
  for (const Fix& f : flight.fixes) out += BRecord(f);
  return out;
}

std::string TruthText(const Flight& flight) {
  std::string out;
  // The line buffer is 200 characters; snprintf cuts any longer episode line to fit.
  char line[200];
  std::snprintf(line, sizeof line, "wind %.2f m/s east %.2f m/s north\n", flight.wind_east,
                flight.wind_north);
  out += line;
  for (const Episode& e : flight.episodes) {
    std::snprintf(line, sizeof line,
                  "%-6s %lld..%lld (%lld s) alt %.0f->%.0f m rate %.2f m/s turn %+d thermal %d "
                  "distance %.0f m\n",
                  PhaseName(e.phase), static_cast<long long>(e.start),
                  static_cast<long long>(e.end), static_cast<long long>(e.end - e.start),
                  e.start_alt, e.end_alt, e.ClimbRate(), e.turn, e.thermal, e.distance);
    out += line;
  }
  return out;
}

}  // namespace flightgen
