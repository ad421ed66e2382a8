// The layout of the altitude chart, climbs and glides marked as bands behind
// the curve, for pilots who would rather look.
#include "host/pictures/analyse_chart.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "host/text/report_text.h"
#include "host/text/xml_text.h"

namespace tavrel {
namespace {

// The plot area is what the margins leave: 1000 - 70 - 20 = 910 pixels wide and 420 - 40 - 50 =
// 330 high, with the title and legend in the top margin and the axis labels in the left and bottom
// ones.
constexpr double kWidth = 1000, kHeight = 420;
constexpr double kLeft = 70, kRight = 20, kTop = 40, kBottom = 50;
// At most this many points on the curve; longer flights are thinned evenly.
constexpr size_t kMaxCurvePoints = 4000;
// Colours are seven-character "#rrggbb" strings, the only form the PNG drawing reads as a colour.
constexpr const char* kClimbBand = "#cdeccb";
constexpr const char* kGlideBand = "#dbe8f7";
constexpr const char* kCurve = "#b01818";
constexpr const char* kAxis = "#333333";
constexpr const char* kGrid = "#e4e4e4";
constexpr const char* kLabel = "#333333";
constexpr const char* kTitle = "#222222";
constexpr const char* kClimbNumber = "#2f6b2c";
constexpr double kCurveWidth = 1.2;
constexpr double kAxisFontSize = 12, kTitleFontSize = 13;

using Anchor = ChartShape::Anchor;
using Kind = ChartShape::Kind;

// Maps seconds onto x and metres onto y within the plot area: t0 to its left edge, t1 to its
// right, a0 to its bottom and a1 to its top, since y grows downward; MakeFrame keeps t1 > t0 and
// a1 > a0 so neither division is by zero.
struct Frame {
  double t0, t1, a0, a1;
  double X(double t) const { return kLeft + (t - t0) / (t1 - t0) * (kWidth - kLeft - kRight); }
  // Example: a0 = 500, a1 = 1500 and a = 1000 give y = 420 - 50 - 0.5 * 330 = 205.
  double Y(double a) const {
    return kHeight - kBottom - (a - a0) / (a1 - a0) * (kHeight - kTop - kBottom);
  }
};

// A tick step from the 1-2-5 series that gives about six ticks over span.
double TickStep(double span, const double* steps, size_t count) {
  // The steps must rise; the first that cuts span into at most 8 intervals wins, and when none
  // does the largest is used and more ticks are drawn. Example: 1500 m gives 30 with 50, 15 with
  // 100, 7.5 with 200, so 200.
  for (size_t i = 0; i < count; ++i) {
    if (span / steps[i] <= 8.0) return steps[i];
  }
  return steps[count - 1];
}

// Needs at least one point. Times come from the first and last points, so the points are taken in
// time order; altitudes are rounded out to whole hundreds, as 437 to 1823 m becomes 400 to 1900.
Frame MakeFrame(const std::vector<FlightPoint>& p) {
  auto [lo, hi] = std::minmax_element(p.begin(), p.end(),
                                      [](const auto& a, const auto& b) { return a.alt < b.alt; });
  Frame f{static_cast<double>(p.front().time), static_cast<double>(p.back().time),
          std::floor(lo->alt / 100.0) * 100.0, std::ceil(hi->alt / 100.0) * 100.0};
  // One point, or a flight at a single time or altitude, would give a zero span; widening by 1 s
  // or 100 m keeps X and Y finite.
  if (f.t1 <= f.t0) f.t1 = f.t0 + 1.0;
  if (f.a1 <= f.a0) f.a1 = f.a0 + 100.0;
  return f;
}

// Text as valid UTF-8 without the characters XML does not allow, bytes that
// are not UTF-8 as U+FFFD: XML's escaping, undone.
std::string PlainText(std::string_view utf8) {
  // Runs the text through XmlEscaped for its cleaning, then turns its five entities back into
  // their characters, so the shape holds plain text that the SVG writer escapes once and cairo
  // draws as it is.
  static constexpr std::pair<std::string_view, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  const std::string escaped = XmlEscaped(utf8);
  std::string out;
  for (size_t i = 0; i < escaped.size();) {
    bool entity = false;
    for (const auto& [name, c] : kEntities) {
      if (escaped.compare(i, name.size(), name) == 0) {
        out += c;
        i += name.size();
        entity = true;
        break;
      }
    }
    // Bytes that begin none of the five entities are copied as they stand.
    if (!entity) out += escaped[i++];
  }
  return out;
}

// As Kind::kRect lays down, the second point carries the width and height, not a corner.
ChartShape Rect(double x, double y, double w, double h, std::string fill, std::string stroke = "") {
  ChartShape s;
  s.kind = Kind::kRect;
  s.points = {{x, y}, {w, h}};
  s.fill = std::move(fill);
  s.stroke = std::move(stroke);
  return s;
}

ChartShape Line(double x0, double y0, double x1, double y1, std::string colour) {
  ChartShape s;
  s.kind = Kind::kLine;
  s.points = {{x0, y0}, {x1, y1}};
  s.stroke = std::move(colour);
  return s;
}

// A text's colour goes in fill, which both drawers paint text with.
ChartShape Text(double x, double y, std::string text, Anchor anchor, double size,
                std::string colour) {
  ChartShape s;
  s.kind = Kind::kText;
  s.points = {{x, y}};
  s.text = std::move(text);
  s.anchor = anchor;
  s.fontSize = size;
  s.fill = std::move(colour);
  return s;
}

// Glides, then climbs, as bands over the plot's height; each climb's
// number at the top of its band.
void Bands(const AnalysisReport& r, const Frame& f, std::vector<ChartShape>* out) {
  // Takes x from the times of the points at the start and end indices, which must lie within
  // r.points; a band is at least 1 pixel wide so a short span still shows, and its middle x is
  // returned for the climb number.
  auto band = [&](int32_t start, int32_t end, const char* colour) {
    const double x0 = f.X(r.points[static_cast<size_t>(start)].time);
    const double x1 = f.X(r.points[static_cast<size_t>(end)].time);
    out->push_back(Rect(x0, kTop, std::max(1.0, x1 - x0), kHeight - kTop - kBottom, colour));
    return (x0 + x1) / 2;
  };
  // Glides go first, so a climb band that overlaps a glide is drawn over it; climbs are numbered i
  // + 1 in the report's order.
  for (const GlideRow& g : r.glides) band(g.start, g.end, kGlideBand);
  for (size_t i = 0; i < r.climbs.size(); ++i) {
    const double middle = band(r.climbs[i].start, r.climbs[i].end, kClimbBand);
    // The number's baseline sits at 40 + 12 + 2 = 54 pixels, just inside the top of the plot.
    out->push_back(Text(middle, kTop + kAxisFontSize + 2, std::to_string(i + 1), Anchor::kMiddle,
                        kAxisFontSize, kClimbNumber));
  }
}

ChartShape Curve(const AnalysisReport& r, const Frame& f) {
  ChartShape s;
  s.kind = Kind::kPolyline;
  s.stroke = kCurve;
  s.strokeWidth = kCurveWidth;
  // Example: 10000 points give a stride of 10000 / 4000 + 1 = 3 and so 3334 points on the curve;
  // fewer than 4000 give a stride of 1 and every point.
  const size_t stride = r.points.size() / kMaxCurvePoints + 1;
  for (size_t i = 0; i < r.points.size(); i += stride) {
    s.points.push_back({f.X(r.points[i].time), f.Y(r.points[i].alt)});
  }
  return s;
}

void Axes(const Frame& f, std::vector<ChartShape>* out) {
  static const double kAltSteps[] = {50, 100, 200, 500, 1000, 2000};
  static const double kTimeSteps[] = {60, 300, 600, 900, 1800, 3600, 7200, 10800, 21600};
  // A span of 1500 m picks a step of 200, and rounding the first tick up to a multiple gives grid
  // lines at 400, 600 and so on up to 1800.
  const double as = TickStep(f.a1 - f.a0, kAltSteps, 6);
  for (double a = std::ceil(f.a0 / as) * as; a <= f.a1; a += as) {
    out->push_back(Line(kLeft, f.Y(a), kWidth - kRight, f.Y(a), kGrid));
    out->push_back(
        Text(kLeft - 6, f.Y(a) + 4, Number(a, 0) + " m", Anchor::kEnd, kAxisFontSize, kLabel));
  }
  // Time ticks fall on multiples of the step in seconds; a two-hour span gives 7200 / 600 = 12 and
  // 7200 / 900 = 8, so a tick every 900 s, labelled with the first five characters of ClockText.
  const double ts = TickStep(f.t1 - f.t0, kTimeSteps, 9);
  for (double t = std::ceil(f.t0 / ts) * ts; t <= f.t1; t += ts) {
    out->push_back(Line(f.X(t), kHeight - kBottom, f.X(t), kHeight - kBottom + 5, kAxis));
    out->push_back(Text(f.X(t), kHeight - kBottom + 18,
                        ClockText(static_cast<int64_t>(t)).substr(0, 5), Anchor::kMiddle,
                        kAxisFontSize, kLabel));
  }
  out->push_back(
      Text(kWidth - kRight, kHeight - 8, "time (UTC)", Anchor::kEnd, kAxisFontSize, kLabel));
}

// The title goes at the top left; the two legend swatches sit at fixed x 640 and 790 in the top
// margin, each followed by its count in brackets.
void Legend(const std::string& title, size_t climbs, size_t glides, std::vector<ChartShape>* out) {
  out->push_back(
      Text(kLeft, 22, title + ": altitude over time", Anchor::kStart, kTitleFontSize, kTitle));
  out->push_back(Rect(640, 11, 14, 14, kClimbBand));
  out->push_back(Text(660, 23, "climbs (" + std::to_string(climbs) + ")", Anchor::kStart,
                      kTitleFontSize, kTitle));
  out->push_back(Rect(790, 11, 14, 14, kGlideBand));
  out->push_back(Text(810, 23, "glides (" + std::to_string(glides) + ")", Anchor::kStart,
                      kTitleFontSize, kTitle));
}

}  // namespace

// Drawing order: white background, bands, grid and axes, curve, legend, and the plot's frame last
// so its border lies over the bands. A report without points gets only the background, since
// MakeFrame needs points.
Chart AnalysisChart(const AnalysisReport& report) {
  Chart c;
  c.width = kWidth;
  c.height = kHeight;
  c.shapes.push_back(Rect(0, 0, kWidth, kHeight, "#ffffff"));
  if (report.points.empty()) return c;
  const Frame f = MakeFrame(report.points);
  Bands(report, f, &c.shapes);
  Axes(f, &c.shapes);
  c.shapes.push_back(Curve(report, f));
  // The file name goes through PlainText, so the title holds valid UTF-8.
  Legend(PlainText(report.file), report.climbs.size(), report.glides.size(), &c.shapes);
  c.shapes.push_back(
      Rect(kLeft, kTop, kWidth - kLeft - kRight, kHeight - kTop - kBottom, "", kAxis));
  return c;
}

}  // namespace tavrel
