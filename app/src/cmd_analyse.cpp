// tavrel analyse: reads a flight file through the track store and reports the
// totals, the wind, the circles, the climbs and the glides (as text or JSON,
// and as an SVG or PNG picture of the altitude over time). By default they
// are the pilot's reading of the flight, which holds for GPS noise and any
// logging interval; with --exact they are what the flight analysis library
// finds in the raw points when the host feeds them to it the way a desktop
// host does.
//
// With --json it analyses any number of flights, one JSON object a line in
// the order given, a flight that cannot be read included (as an "error");
// -j N analyses N of them at once, each in a process of its own since the
// track store and the flight analysis library keep one flight per process.

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "host/analysis/analyse_report.h"
#include "host/files/output_file.h"
#include "host/pictures/analyse_chart.h"
#include "host/text/json_text.h"
#include "host/text/report_text.h"
#include "json_lines.h"
#include "option_numbers.h"
#include "soarscope/soarscope.h"

namespace {

using tavrel::AnalysisReport;
using tavrel::JsonNumber;
using tavrel::JsonString;
using tavrel::Number;

constexpr const char* kSynopsis =
    "analyse FLIGHT [--track N] [--segment N] [--exact] [--json] [--svg FILE] [--png FILE]  "
    "climbs, glides, wind; analyse --json FLIGHT... [-j N]: a JSON line a flight, N at once, "
    "status 1 if any failed";

struct Options {
  std::vector<std::string> files;
  std::string svg, png;
  int32_t track = 0;
  int32_t segment = 0;
  int32_t jobs = 1;
  bool json = false;
  bool exact = false;
};

// A whole number from min to max into *out.
bool ParseInt(const std::string& text, long min, long max, int32_t* out) {
  long value = 0;
  if (!tavrel::ParseNumber(text, min, max, &value)) return false;
  *out = static_cast<int32_t>(value);
  return true;
}

bool ParseOptions(tavrel::Args args, Options* o, std::string* error) {
  std::string track = tavrel::TakeOption(args, "--track");
  std::string segment = tavrel::TakeOption(args, "--segment");
  std::string jobs = tavrel::TakeJobs(args);
  o->svg = tavrel::TakeOption(args, "--svg");
  o->png = tavrel::TakeOption(args, "--png");
  o->json = tavrel::TakeFlag(args, "--json");
  o->exact = tavrel::TakeFlag(args, "--exact");
  for (const std::string& a : args) {
    if (a.size() > 1 && a[0] == '-') return *error = "unknown option '" + a + "'", false;
  }
  o->files = args;
  if (o->files.empty() || (o->files.size() > 1 && !o->json)) {
    return *error = "give one flight file, or several with --json (usage: tavrel analyse --help)",
           false;
  }
  if (o->files.size() > 1 && !o->svg.empty())
    return *error = "--svg draws one flight: give one flight file", false;
  if (o->files.size() > 1 && !o->png.empty())
    return *error = "--png draws one flight: give one flight file", false;
  for (const std::string* picture : {&o->svg, &o->png}) {
    if (!picture->empty() && tavrel::SameFile(*picture, o->files[0]))
      return *error = "'" + *picture + "' is the flight file itself: name another picture", false;
  }
  if (!o->svg.empty() && (o->svg == o->png || tavrel::SameFile(o->svg, o->png)))
    return *error = "--svg and --png name one file: give each its own", false;
  if (!track.empty() && !ParseInt(track, 0, INT32_MAX, &o->track))
    return *error = "--track wants a track index from 0", false;
  if (!segment.empty() && !ParseInt(segment, 1, INT32_MAX, &o->segment))
    return *error = "--segment wants a segment number from 1", false;
  return tavrel::ParseJobs(jobs, &o->jobs, error);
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
  const tavrel::FlightPoint &first = At(r, r.first), &last = At(r, r.last);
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

// A number, or null when it is not known.
std::string JsonNumber(bool known, double value) {
  return known ? JsonNumber(value) : "null";
}

std::string JsonClimb(const AnalysisReport& r, const tavrel::ClimbRow& c) {
  const tavrel::FlightPoint &a = At(r, c.start), &b = At(r, c.end);
  return "{\"start_index\": " + std::to_string(c.start) +
         ", \"end_index\": " + std::to_string(c.end) +
         ", \"start_utc\": " + std::to_string(a.time) + ", \"end_utc\": " + std::to_string(b.time) +
         ", \"duration_s\": " + std::to_string(int64_t{b.time} - a.time) +
         ", \"height_gain_m\": " + JsonNumber(c.gain) +
         ", \"climb_rate_ms\": " + JsonNumber(c.rate) +
         ", \"wind_speed_ms\": " + JsonNumber(c.wind_known, c.wind_speed) +
         ", \"wind_from_deg\": " + JsonNumber(c.wind_known, c.wind_from) + "}";
}

std::string JsonGlide(const AnalysisReport& r, const tavrel::GlideRow& g) {
  const tavrel::FlightPoint &a = At(r, g.start), &b = At(r, g.end);
  return "{\"start_index\": " + std::to_string(g.start) +
         ", \"end_index\": " + std::to_string(g.end) +
         ", \"start_utc\": " + std::to_string(a.time) + ", \"end_utc\": " + std::to_string(b.time) +
         ", \"distance_m\": " + JsonNumber(g.distance) + ", \"speed_kmh\": " + JsonNumber(g.speed) +
         ", \"glide_ratio\": " + JsonNumber(g.ratio) + "}";
}

template <typename Rows, typename Fn>
std::string JsonArray(const AnalysisReport& r, const Rows& rows, Fn fn) {
  std::string out = "[";
  for (size_t i = 0; i < rows.size(); ++i) out += (i ? ", " : "") + fn(r, rows[i]);
  return out + "]";
}

// The report as one JSON object on one line (without its line end).
std::string JsonReport(const AnalysisReport& r) {
  std::string out = "{\"file\": " + JsonString(r.file);
  out += ", \"track\": " + std::to_string(r.track) + ", \"segment\": " + std::to_string(r.segment) +
         ", \"points\": " + std::to_string(r.points.size());
  out += ", \"start_utc\": " + std::to_string(At(r, r.first).time) +
         ", \"end_utc\": " + std::to_string(At(r, r.last).time);
  out += ", \"flight_time_s\": " + std::to_string(r.flight_time);
  out += ", \"total_distance_m\": " + JsonNumber(r.total_distance);
  out += ", \"average_speed_kmh\": " + JsonNumber(r.average_speed);
  out += r.wind_known ? ", \"wind\": {\"speed_ms\": " + JsonNumber(r.wind_speed) +
                            ", \"from_deg\": " + JsonNumber(r.wind_from) + "}"
                      : ", \"wind\": null";
  out += ", \"circles\": {\"clockwise\": " + std::to_string(r.cw_circles) +
         ", \"counterclockwise\": " + std::to_string(r.ccw_circles) + "}";
  out += ", \"climbs\": " + JsonArray(r, r.climbs, JsonClimb);
  out += ", \"glides\": " + JsonArray(r, r.glides, JsonGlide) + "}";
  return out;
}

// A flight that was not analysed, as one JSON object on one line.

// Reads and analyses one flight; false with a one-line reason in *error
// when it cannot be read.
bool Analyse(const Options& o, const std::string& file, AnalysisReport* report,
             std::string* error) {
  report->file = file;
  report->track = o.track;
  report->segment = o.segment;
  if (!tavrel::ReadFlight(file, o.track, o.segment, &report->points, error)) return false;
  if (!tavrel::PointsHaveTimes(*report, error)) return false;
  report->last = static_cast<int32_t>(report->points.size()) - 1;
  if (o.exact) {
    AnalyseExactly(report);
  } else {
    tavrel::AnalyseAsPilot(report);
  }
  return true;
}

int WritePictures(const Options& o, const AnalysisReport& report) {
  std::string error;
  if (!o.svg.empty() && !tavrel::WriteWholeFile(o.svg, tavrel::AnalysisSvg(report), &error)) {
    return tavrel::Fail("cannot write '" + o.svg + "': " + error);
  }
  if (!o.png.empty() && !tavrel::WriteAnalysisPng(report, o.png, &error)) {
    return tavrel::Fail("cannot write '" + o.png + "': " + error);
  }
  return 0;
}

// Every flight as one JSON line, in the order given. The pictures are those
// of the one flight they allow. A single flight runs in this process, and
// its error is the message of the run.
int RunJson(const Options& o) {
  AnalysisReport last;
  const tavrel::JsonLineJob job = [&o, &last](size_t i, std::string* line, std::string* error) {
    AnalysisReport report;
    if (!Analyse(o, o.files[i], &report, error)) return false;
    *line = JsonReport(report);
    last = std::move(report);
    return true;
  };
  const int status = tavrel::RunJsonLines(o.files, o.jobs, "the analysis", "analysed", job);
  return status != 0 ? status : WritePictures(o, last);
}

int RunAnalyse(const tavrel::Args& args) {
  Options o;
  std::string error;
  if (!ParseOptions(args, &o, &error)) return tavrel::Fail(error);
  if (o.json) return RunJson(o);
  AnalysisReport report;
  if (!Analyse(o, o.files[0], &report, &error)) return tavrel::Fail(error);
  if (!tavrel::WriteOut(TextReport(report))) return tavrel::Fail("cannot write the output");
  return WritePictures(o, report);
}

}  // namespace

TAVREL_COMMAND(analyse, "analyse", kSynopsis, RunAnalyse);
