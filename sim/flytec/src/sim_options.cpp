/*
 * Turns the simulator's arguments into a SimConfig. Flag options set pacing or misbehaviour on
 * their own; value options take the following argument, read either as a bounded whole number or
 * as a file of flights or waypoints. ParseOptions starts each time from a fresh SimConfig with a
 * 1000 ms pause, and the first bad argument ends parsing with a one-line reason in `error`. Each
 * --igc file goes through LoadFlight and is appended, so a later one is an older flight; a
 * waypoint file goes through ReadText and then ParseWaypoints.
 */
#include "flytec_sim/sim_options.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

namespace flytec_sim {

const char kUsage[] =
    "usage: flytec_sim [--igc FILE]... [--waypoints FILE] [options]\n"
    "Serves a Flytec flight instrument on a pseudo-terminal at 57600 baud; prints\n"
    "the device path, then serves until killed or until standard input (a pipe)\n"
    "closes.\n"
    "  --igc FILE        a flight in its memory, from an IGC file; the first given\n"
    "                    is the newest (at most 99)\n"
    "  --waypoints FILE  its waypoints: lines NAME,LATITUDE,LONGITUDE,ALTITUDE\n"
    "  --unpaced         answers as fast as the host reads, not at 57600 baud\n"
    "Misbehaviour:\n"
    "  --silent          never answers\n"
    "  --cut-after N     sends only the first N bytes of every answer\n"
    "  --pause-at N      stops before byte N of every answer ...\n"
    "  --pause-ms MS     ... for MS milliseconds (1000)\n"
    "  --busy-ms MS      holds the host with XOFF for MS milliseconds after\n"
    "                    storing each uploaded waypoint\n"
    "  --flood           never ends an answer: sends it again and again until the\n"
    "                    host sends a new request\n"
    "  --xoff-after-identify\n"
    "                    ends its identify answer with XOFF and never sends XON\n";

namespace {

// The options that take the following argument as their value; anything in neither this set nor
// the flag tests is unknown.
const std::set<std::string> kValueOptions{"--igc",      "--waypoints", "--cut-after",
                                          "--pause-at", "--pause-ms",  "--busy-ms"};
constexpr uint32_t kDefaultPauseMs = 1000;

bool ParseNumber(const std::string& text, long long min, long long max, long long* out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  // strtoll must take every character without overflow, so "", "12x" and "1e3" fail.
  if (errno != 0 || *end != '\0' || v < min || v > max) return false;
  *out = v;
  return true;
}

bool ParseDouble(const std::string& text, double min, double max, double* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // The range test is negated so that a NaN, which fails every comparison, is refused along with
  // infinities.
  if (*end != '\0' || !(v >= min && v <= max)) return false;
  *out = v;
  return true;
}

bool ReadText(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A failing read, not an empty file, gives false.
  return !in.bad();
}

}  // namespace

bool ParseWaypoints(std::string_view text, std::vector<SimWaypoint>* out, std::string* error) {
  // Cleared first, so a second --waypoints replaces the first file's waypoints rather than adding
  // to them.
  out->clear();
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string line(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    for (size_t from = 0;;) {
      const size_t comma = line.find(',', from);
      // Empty fields are kept, so "A,1,2,3," makes five fields and is refused.
      f.push_back(line.substr(from, comma - from));
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
    SimWaypoint w;
    long long altitude = 0;
    // "TOP,47.5,8.25,1200" passes: a name, latitude within 90, longitude within 180, altitude from
    // -99999 to 999999.
    if (f.size() != 4 || f[0].empty() || !ParseDouble(f[1], -90, 90, &w.latitude) ||
        !ParseDouble(f[2], -180, 180, &w.longitude) ||
        !ParseNumber(f[3], -99999, 999999, &altitude)) {
      *error = "not a waypoint: " + line;
      return false;
    }
    w.name = f[0];
    w.altitude = static_cast<int32_t>(altitude);
    out->push_back(std::move(w));
  }
  return true;
}

bool ParseOptions(const std::vector<std::string>& args, SimConfig* config, std::string* error) {
  *config = SimConfig{};
  Misbehaviour& m = config->misbehave;
  // The default lets --pause-at alone pause for a second.
  m.pauseMs = kDefaultPauseMs;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& opt = args[i];
    if (opt == "--silent") {
      m.silent = true;
      continue;
    }
    if (opt == "--unpaced") {
      config->paced = false;
      continue;
    }
    if (opt == "--flood") {
      m.flood = true;
      continue;
    }
    if (opt == "--xoff-after-identify") {
      m.xoffAfterIdentify = true;
      continue;
    }
    if (!kValueOptions.count(opt)) {
      *error = "unknown option " + opt;
      return false;
    }
    if (i + 1 >= args.size()) {
      *error = opt + " needs a value";
      return false;
    }
    // The next argument is taken even when it looks like an option: "--igc --silent" reads a file
    // named --silent.
    const std::string& value = args[++i];
    long long v = 0;
    auto number = [&](long long min, long long max) {
      if (ParseNumber(value, min, max, &v)) return true;
      *error = "bad value for " + opt + ": " + value;
      return false;
    };
    if (opt == "--igc") {
      SimFlight flight;
      if (!LoadFlight(value, &flight)) {
        *error = "cannot read " + value;
        return false;
      }
      // Checked after the file is read, so the hundredth --igc fails even when readable.
      if (config->flights.size() >= kMaxFlights) {
        *error = "more than 99 flights";
        return false;
      }
      config->flights.push_back(std::move(flight));
    } else if (opt == "--waypoints") {
      std::string text;
      if (!ReadText(value, &text)) {
        *error = "cannot read " + value;
        return false;
      }
      if (!ParseWaypoints(text, &config->waypoints, error)) return false;
    } else if (opt == "--cut-after" || opt == "--pause-at") {
      if (!number(0, 1LL << 40)) return false;
      (opt == "--cut-after" ? m.cutAfter : m.pauseAt) = v;
    } else {  // --pause-ms, --busy-ms
      // At most 600000 ms, ten minutes.
      if (!number(0, 600000)) return false;
      (opt == "--pause-ms" ? m.pauseMs : m.busyMs) = static_cast<uint32_t>(v);
    }
  }
  return true;
}

}  // namespace flytec_sim
