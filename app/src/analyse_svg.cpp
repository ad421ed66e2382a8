// The altitude of a flight over time as an SVG picture, climbs and glides
// marked as bands behind the curve, for pilots who would rather look.

#include <algorithm>
#include <cmath>
#include <ctime>

#include "analyse_report.h"
#include "report_text.h"

namespace tavrel {
namespace {

// The picture is 1000 by 420 units; after the margins the plot area is 910 wide (1000 - 70 - 20)
// and 330 high (420 - 40 - 50), and every position below is placed inside it.
constexpr double kWidth = 1000, kHeight = 420;
constexpr double kLeft = 70, kRight = 20, kTop = 40, kBottom = 50;
// At most this many points on the curve; longer flights are thinned evenly.
constexpr size_t kMaxCurvePoints = 4000;

// Frame maps time t0..t1 linearly onto x from kLeft to kWidth - kRight, and altitude a0..a1 onto
// y. A time halfway through lands at x = 70 + 455 = 525. MakeFrame keeps t1 > t0 and a1 > a0, so
// neither mapping divides by zero.
struct Frame {
  double t0, t1, a0, a1;
  double X(double t) const { return kLeft + (t - t0) / (t1 - t0) * (kWidth - kLeft - kRight); }
  // SVG y grows downward, so altitude is flipped: a0 maps to y = 370 and a1 to y = 40.
  double Y(double a) const {
    return kHeight - kBottom - (a - a0) / (a1 - a0) * (kHeight - kTop - kBottom);
  }
};

// A tick step from the 1-2-5 series that gives about six ticks over span.
double TickStep(double span, const double* steps, size_t count) {
  // Picks the first step that gives at most eight ticks. For a 1500 m span: 1500/50 = 30 and
  // 1500/100 = 15 are too many, and 1500/200 = 7.5 fits, so the step is 200. A span too long for
  // every step falls back to the largest step and can give more than eight ticks.
  for (size_t i = 0; i < count; ++i) {
    if (span / steps[i] <= 8.0) return steps[i];
  }
  return steps[count - 1];
}

Frame MakeFrame(const std::vector<FlightPoint>& p) {
  // Needs at least one point, which AnalysisSvg checks. The altitude range is rounded outward to
  // whole hundreds, so 1234..2870 m becomes 1200..2900 m.
  auto [lo, hi] = std::minmax_element(p.begin(), p.end(),
                                      [](const auto& a, const auto& b) { return a.alt < b.alt; });
  Frame f{static_cast<double>(p.front().time), static_cast<double>(p.back().time),
          std::floor(lo->alt / 100.0) * 100.0, std::ceil(hi->alt / 100.0) * 100.0};
  // A flight whose first and last times are equal gets one second of width, and a flat altitude
  // gets a 100 m band, so Frame never divides by zero.
  if (f.t1 <= f.t0) f.t1 = f.t0 + 1.0;
  if (f.a1 <= f.a0) f.a1 = f.a0 + 100.0;
  return f;
}

// Spans the full plot height and is at least one unit wide, so a very short climb or glide still
// shows.
std::string Band(const Frame& f, double t0, double t1, const char* colour) {
  return "<rect x=\"" + Number(f.X(t0), 1) + "\" y=\"" + Number(kTop, 1) + "\" width=\"" +
         Number(std::max(1.0, f.X(t1) - f.X(t0)), 1) + "\" height=\"" +
         Number(kHeight - kTop - kBottom, 1) + "\" fill=\"" + colour + "\"/>\n";
}

// Glides are drawn before climbs, so a climb band lies over any glide band it overlaps. Start and
// end are indexes into report.points and must be in range.
std::string Bands(const AnalysisReport& r, const Frame& f) {
  std::string out;
  for (const GlideRow& g : r.glides) {
    out += Band(f, r.points[static_cast<size_t>(g.start)].time,
                r.points[static_cast<size_t>(g.end)].time, "#dbe8f7");
  }
  for (const ClimbRow& c : r.climbs) {
    out += Band(f, r.points[static_cast<size_t>(c.start)].time,
                r.points[static_cast<size_t>(c.end)].time, "#cdeccb");
  }
  return out;
}

std::string Curve(const AnalysisReport& r, const Frame& f) {
  // Only every stride-th point is kept. For example, 10000 points give stride 10000/4000 + 1 = 3,
  // which draws 3334 points. Fewer than 4000 points give stride 1.
  size_t stride = r.points.size() / kMaxCurvePoints + 1;
  std::string out = "<polyline fill=\"none\" stroke=\"#b01818\" stroke-width=\"1.2\" points=\"";
  for (size_t i = 0; i < r.points.size(); i += stride) {
    out += Number(f.X(r.points[i].time), 1) + "," + Number(f.Y(r.points[i].alt), 1) + " ";
  }
  return out + "\"/>\n";
}

std::string Text(double x, double y, const std::string& text, const char* anchor) {
  return "<text x=\"" + Number(x, 1) + "\" y=\"" + Number(y, 1) + "\" text-anchor=\"" + anchor +
         "\">" + text + "</text>\n";
}

std::string Line(double x0, double y0, double x1, double y1, const char* colour) {
  return "<line x1=\"" + Number(x0, 1) + "\" y1=\"" + Number(y0, 1) + "\" x2=\"" + Number(x1, 1) +
         "\" y2=\"" + Number(y1, 1) + "\" stroke=\"" + colour + "\"/>\n";
}

std::string Axes(const Frame& f) {
  static const double kAltSteps[] = {50, 100, 200, 500, 1000, 2000};
  static const double kTimeSteps[] = {60, 300, 600, 900, 1800, 3600, 7200, 10800, 21600};
  std::string out = "<g font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\" fill=\"#333\">\n";
  double as = TickStep(f.a1 - f.a0, kAltSteps, 6);
  // The first tick is the lowest multiple of the step at or above a0. Ticks continue while they
  // stay within a1.
  for (double a = std::ceil(f.a0 / as) * as; a <= f.a1; a += as) {
    out += Line(kLeft, f.Y(a), kWidth - kRight, f.Y(a), "#e4e4e4");
    out += Text(kLeft - 6, f.Y(a) + 4, Number(a, 0) + " m", "end");
  }
  double ts = TickStep(f.t1 - f.t0, kTimeSteps, 9);
  // Ticks fall on multiples of the step in UTC seconds. The label keeps only the first five
  // characters of ClockText.
  for (double t = std::ceil(f.t0 / ts) * ts; t <= f.t1; t += ts) {
    out += Line(f.X(t), kHeight - kBottom, f.X(t), kHeight - kBottom + 5, "#333");
    out += Text(f.X(t), kHeight - kBottom + 18, ClockText(static_cast<int64_t>(t)).substr(0, 5),
                "middle");
  }
  out += Text(kWidth - kRight, kHeight - 8, "time (UTC)", "end");
  return out + "</g>\n";
}

// The swatch colours match the ones Bands uses for climbs and glides. Positions are fixed, so a
// long title can run into the swatches.
std::string Legend(const std::string& title, size_t climbs, size_t glides) {
  std::string out = "<g font-family=\"DejaVu Sans, sans-serif\" font-size=\"13\" fill=\"#222\">\n";
  out += Text(kLeft, 22, title + ": altitude over time", "start");
  out += "<rect x=\"640\" y=\"11\" width=\"14\" height=\"14\" fill=\"#cdeccb\"/>\n";
  out += Text(660, 23, "climbs (" + std::to_string(climbs) + ")", "start");
  out += "<rect x=\"790\" y=\"11\" width=\"14\" height=\"14\" fill=\"#dbe8f7\"/>\n";
  out += Text(810, 23, "glides (" + std::to_string(glides) + ")", "start");
  return out + "</g>\n";
}

// Characters that would end an attribute or element in the file name.
std::string Escaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

}  // namespace

std::string AnalysisSvg(const AnalysisReport& report) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(kWidth, 0) + "\" height=\"" +
         Number(kHeight, 0) + "\" viewBox=\"0 0 " + Number(kWidth, 0) + " " + Number(kHeight, 0) +
         "\">\n";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  // With no points the picture is only the white background.
  if (report.points.empty()) return out + "</svg>\n";
  Frame f = MakeFrame(report.points);
  // Later elements paint over earlier ones, so the curve sits above the bands and the axes. The
  // plot outline comes last.
  out += Bands(report, f) + Axes(f) + Curve(report, f);
  out += Legend(Escaped(report.file), report.climbs.size(), report.glides.size());
  out += "<rect x=\"" + Number(kLeft, 0) + "\" y=\"" + Number(kTop, 0) + "\" width=\"" +
         Number(kWidth - kLeft - kRight, 0) + "\" height=\"" + Number(kHeight - kTop - kBottom, 0) +
         "\" fill=\"none\" stroke=\"#333\"/>\n";
  return out + "</svg>\n";
}

}  // namespace tavrel
