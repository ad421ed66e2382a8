// tavrel analyse: reads a flight file through the track store and reports the
// totals, the wind, the circles, the climbs and the glides (as text or JSON,
// and as an SVG picture of the altitude over time). By default they are the
// pilot's reading of the flight, which holds for GPS noise and any logging
// interval; with --exact they are what the flight analysis library finds in
// the raw points when the host feeds them to it the way a desktop host does.

#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>

#include "analyse_report.h"
#include "command.h"
#include "report_text.h"
#include "soarscope/soarscope.h"

namespace {

using tavrel::AnalysisReport;
using tavrel::Number;

constexpr const char* kSynopsis =
    "analyse FLIGHT [--track N] [--segment N] [--exact] [--json] [--svg FILE]  climbs, glides, "
    "wind";

struct Options {
  std::string file, svg;
  int32_t track = 0;
  int32_t segment = 0;
  bool json = false;
  bool exact = false;
};

bool ParseInt(const std::string& text, int32_t* out) {
  auto r = std::from_chars(text.data(), text.data() + text.size(), *out);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool ParseOptions(tavrel::Args args, Options* o, std::string* error) {
  std::string track = tavrel::TakeOption(args, "--track");
  std::string segment = tavrel::TakeOption(args, "--segment");
  o->svg = tavrel::TakeOption(args, "--svg");
  o->json = tavrel::TakeFlag(args, "--json");
  o->exact = tavrel::TakeFlag(args, "--exact");
  if (args.size() != 1)
    return *error = "give one flight file (usage: " + std::string(kSynopsis) + ")", false;
  o->file = args[0];
  if (!track.empty() && (!ParseInt(track, &o->track) || o->track < 0))
    return *error = "--track wants a track index from 0", false;
  if (!segment.empty() && (!ParseInt(segment, &o->segment) || o->segment < 1))
    return *error = "--segment wants a segment number from 1", false;
  return true;
}

const tavrel::FlightPoint& At(const AnalysisReport& r, int32_t index) {
  return r.points[static_cast<size_t>(index)];
}

// The host's part: clear the analysis, add every point, analyse, read back.
void AnalyseExactly(AnalysisReport* r) {
  ClearFlightData();
  for (const tavrel::FlightPoint& p : r->points) AddFlightData(p.lat, p.lon, p.alt, p.time);
  DoAnalysisFlightData();
  ClearFlightData();
  r->flight_time = GetFlightTimeFlightData();
  r->total_distance = GetTotalDistanceFlightData();
  r->average_speed = GetAverageSpeedFlightData();
  r->wind_speed = GetWindSpeedFlightData();
  r->wind_from = GetWindDirectionFlightData();
  r->cw_circles = GetCWCenteringCountFlightData();
  r->ccw_circles = GetCCWCenteringCountFlightData();
  for (int32_t i = 0; i < GetClimbCountFlightData(); ++i) {
    tavrel::ClimbRow c{};
    GetClimbDataIndexFlightData(i, &c.start, &c.end);
    c.gain = At(*r, c.end).alt - At(*r, c.start).alt;
    c.rate = GetClimbRateFlightData(i);
    c.wind_known = true;
    c.wind_speed = GetWindSpeedInClimbFlightData(i);
    c.wind_from = GetWindDirectionInClimbFlightData(i);
    r->climbs.push_back(c);
  }
  for (int32_t i = 0; i < GetStraightGlideCountFlightData(); ++i) {
    tavrel::GlideRow g{};
    GetStraightGlideDataIndexFlightData(i, &g.start, &g.end);
    g.distance = GetStraightGlideDistanceFlightData(i);
    g.speed = GetStraightGlideSpeedFlightData(i);
    g.ratio = GetStraightGlideLbyDFlightData(i);
    r->glides.push_back(g);
  }
}

std::string ClimbLine(const AnalysisReport& r, size_t n, const tavrel::ClimbRow& c) {
  const tavrel::FlightPoint &a = At(r, c.start), &b = At(r, c.end);
  char buf[200], wind[40] = "unknown";
  if (c.wind_known)
    std::snprintf(wind, sizeof wind, "%4.1f m/s from %03.0f", c.wind_speed, c.wind_from);
  std::snprintf(buf, sizeof buf, "  %3zu  %s  %s  %8s  %+7.0f m  %+5.1f m/s  %s\n", n,
                tavrel::ClockText(a.time).c_str(), tavrel::ClockText(b.time).c_str(),
                tavrel::DurationText(int64_t{b.time} - a.time).c_str(), c.gain, c.rate, wind);
  return buf;
}

std::string GlideLine(const AnalysisReport& r, size_t n, const tavrel::GlideRow& g) {
  const tavrel::FlightPoint &a = At(r, g.start), &b = At(r, g.end);
  char buf[200];
  std::snprintf(buf, sizeof buf, "  %3zu  %s  %s  %8.2f km  %6.1f km/h  %6.1f\n", n,
                tavrel::ClockText(a.time).c_str(), tavrel::ClockText(b.time).c_str(),
                g.distance / 1000.0, g.speed, g.ratio);
  return buf;
}

std::string TextReport(const AnalysisReport& r) {
  const tavrel::FlightPoint &first = r.points.front(), &last = r.points.back();
  std::string out = "flight    " + r.file + " (track " + std::to_string(r.track);
  if (r.segment > 0) out += ", segment " + std::to_string(r.segment);
  out += ", " + std::to_string(r.points.size()) + " points)\n";
  out += "time      " + tavrel::UtcText(first.time, "%Y-%m-%d") + " " +
         tavrel::ClockText(first.time) + " to " + tavrel::ClockText(last.time) + " UTC, " +
         tavrel::DurationText(r.flight_time) + "\n";
  out += "distance  " + Number(r.total_distance / 1000.0, 2) + " km, average speed " +
         Number(r.average_speed, 1) + " km/h\n";
  out += r.wind_known ? "wind      " + Number(r.wind_speed, 1) + " m/s from " +
                            Number(r.wind_from, 0) + " degrees\n"
                      : "wind      unknown: the glider never circled\n";
  out += "circles   " + std::to_string(r.cw_circles) + " clockwise (right), " +
         std::to_string(r.ccw_circles) + " counterclockwise (left)\n";
  out += "\nclimbs    " + std::to_string(r.climbs.size()) + "\n";
  out += "    #  start     end       duration      gain   climb rate  wind\n";
  for (size_t i = 0; i < r.climbs.size(); ++i) out += ClimbLine(r, i + 1, r.climbs[i]);
  out += "\nglides    " + std::to_string(r.glides.size()) + "\n";
  out += "    #  start     end          distance        speed  glide ratio\n";
  for (size_t i = 0; i < r.glides.size(); ++i) out += GlideLine(r, i + 1, r.glides[i]);
  return out;
}

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// A number, or null when it is not known.
std::string JsonNumber(bool known, double value) {
  return known ? Number(value) : "null";
}

std::string JsonClimb(const AnalysisReport& r, const tavrel::ClimbRow& c) {
  const tavrel::FlightPoint &a = At(r, c.start), &b = At(r, c.end);
  return "{\"start_index\": " + std::to_string(c.start) +
         ", \"end_index\": " + std::to_string(c.end) +
         ", \"start_utc\": " + std::to_string(a.time) + ", \"end_utc\": " + std::to_string(b.time) +
         ", \"duration_s\": " + std::to_string(int64_t{b.time} - a.time) +
         ", \"height_gain_m\": " + Number(c.gain) + ", \"climb_rate_ms\": " + Number(c.rate) +
         ", \"wind_speed_ms\": " + JsonNumber(c.wind_known, c.wind_speed) +
         ", \"wind_from_deg\": " + JsonNumber(c.wind_known, c.wind_from) + "}";
}

std::string JsonGlide(const AnalysisReport& r, const tavrel::GlideRow& g) {
  const tavrel::FlightPoint &a = At(r, g.start), &b = At(r, g.end);
  return "{\"start_index\": " + std::to_string(g.start) +
         ", \"end_index\": " + std::to_string(g.end) +
         ", \"start_utc\": " + std::to_string(a.time) + ", \"end_utc\": " + std::to_string(b.time) +
         ", \"distance_m\": " + Number(g.distance) + ", \"speed_kmh\": " + Number(g.speed) +
         ", \"glide_ratio\": " + Number(g.ratio) + "}";
}

template <typename Rows, typename Fn>
std::string JsonArray(const AnalysisReport& r, const Rows& rows, Fn fn) {
  std::string out = "[";
  for (size_t i = 0; i < rows.size(); ++i) out += (i ? ",\n    " : "\n    ") + fn(r, rows[i]);
  return out + (rows.empty() ? "]" : "\n  ]");
}

std::string JsonReport(const AnalysisReport& r) {
  std::string out = "{\n  \"file\": " + JsonString(r.file) + ",\n";
  out += "  \"track\": " + std::to_string(r.track) +
         ",\n  \"segment\": " + std::to_string(r.segment) +
         ",\n  \"points\": " + std::to_string(r.points.size()) + ",\n";
  out += "  \"start_utc\": " + std::to_string(r.points.front().time) +
         ",\n  \"end_utc\": " + std::to_string(r.points.back().time) + ",\n";
  out += "  \"flight_time_s\": " + std::to_string(r.flight_time) + ",\n";
  out += "  \"total_distance_m\": " + Number(r.total_distance) + ",\n";
  out += "  \"average_speed_kmh\": " + Number(r.average_speed) + ",\n";
  out += r.wind_known ? "  \"wind\": {\"speed_ms\": " + Number(r.wind_speed) +
                            ", \"from_deg\": " + Number(r.wind_from) + "},\n"
                      : "  \"wind\": null,\n";
  out += "  \"circles\": {\"clockwise\": " + std::to_string(r.cw_circles) +
         ", \"counterclockwise\": " + std::to_string(r.ccw_circles) + "},\n";
  out += "  \"climbs\": " + JsonArray(r, r.climbs, JsonClimb) + ",\n";
  out += "  \"glides\": " + JsonArray(r, r.glides, JsonGlide) + "\n}\n";
  return out;
}

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  return static_cast<bool>(out);
}

int RunAnalyse(const tavrel::Args& args) {
  Options o;
  std::string error;
  if (!ParseOptions(args, &o, &error)) return tavrel::Fail(error);
  AnalysisReport report;
  report.file = o.file;
  report.track = o.track;
  report.segment = o.segment;
  if (!tavrel::ReadFlight(o.file, o.track, o.segment, &report.points, &error)) {
    return tavrel::Fail(error);
  }
  if (o.exact) {
    AnalyseExactly(&report);
  } else {
    tavrel::AnalyseAsPilot(&report);
  }
  std::string text = o.json ? JsonReport(report) : TextReport(report);
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (!o.svg.empty() && !WriteText(o.svg, tavrel::AnalysisSvg(report))) {
    return tavrel::Fail("cannot write '" + o.svg + "'");
  }
  return 0;
}

}  // namespace

TAVREL_COMMAND(analyse, "analyse", kSynopsis, RunAnalyse);
