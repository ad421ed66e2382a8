/*
 * Draws a flight onto a cairo context over a map picture, using a projection the caller supplies.
 * It paints the track coloured by climb class over a dark casing, then take-off and landing marks,
 * the scored route, numbered climb badges, a legend and a scale bar. DrawOverlay projects every
 * sample once and passes the same pixel vector to the track, the badges and the corner choice, so
 * pixel i always belongs to sample i. Layers are painted in that order, later ones on top, inside
 * one cairo_save/cairo_restore pair. The legend takes the corner with the fewest track pixels, and
 * the scale bar then chooses between the bottom corners the legend left.
 */
#include "host/pictures/map_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "host/files/climb_classes.h"
#include "terrameter/terrameter.h"

namespace tavrel {
namespace {

struct Rgb {
  double r, g, b;
};

constexpr Rgb kBlack{0, 0, 0}, kWhite{1, 1, 1};
constexpr const char* kTakeoffColour = "#00c000";
constexpr const char* kLandingColour = "#d000d0";
constexpr Rgb kFrameColour{0.5, 0.5, 0.5};
// The scored route: its legs, closing line and turnpoints.
constexpr const char* kRouteColour = "#1030c0";
constexpr double kRouteWidth = 2.5, kRouteCasingWidth = 4.5;  // pixels
constexpr double kTurnpointRadius = 5.0;                      // pixels
constexpr double kClosingDash = 6.0;                          // pixels
constexpr const char* kUntimedColour = "#606060";             // a flight without times
// The dark edge under the coloured line that keeps it apart from the map.
constexpr double kCasingAlpha = 0.45;
constexpr double kTrackWidth = 3.0, kCasingWidth = 5.0;  // pixels
constexpr double kMarkSize = 14.0;                       // pixels across a mark
constexpr double kBadgeRadius = 9.0, kBadgeGap = 4.0;    // pixels
constexpr double kBadgeFontSize = 11.0, kTextFontSize = 11.0;
constexpr double kBoxAlpha = 0.85;  // of the white behind the legend and the scale bar
constexpr double kMargin = 8.0;     // pixels between a box and the picture's edge
constexpr double kPadding = 6.0;    // pixels inside a box
constexpr double kRowHeight = 15.0, kSwatchWidth = 16.0, kSwatchHeight = 5.0;
constexpr double kBarHeight = 4.0, kBarTick = 6.0;  // pixels
// The scale bar is at most this long, and at most this part of the width.
constexpr double kMaxBarPixels = 160.0, kMaxBarFraction = 0.25;
// How far east of a position its scale is measured, degrees.
constexpr double kProbeDegrees = 0.01;
constexpr const char* kFont = "DejaVu Sans";

// Skips the leading character and reads the rest as hexadecimal, so "#1030c0" gives 0x10/255,
// 0x30/255 and 0xc0/255.
Rgb HtmlRgb(const char* html) {
  const long v = std::strtol(html + 1, nullptr, 16);
  return {(v >> 16 & 0xFF) / 255.0, (v >> 8 & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}

void Source(cairo_t* cr, Rgb c, double alpha = 1.0) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void Font(cairo_t* cr, double size, bool bold) {
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

// Returns the advance rather than the inked extent, so text placed after it lines up with the pen
// position.
double TextWidth(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  return e.x_advance;
}

struct Box {
  double x, y, w, h;
  // The test is half-open, so a pixel on the right or bottom edge lies outside.
  bool Holds(Pixel p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

enum Corner { kTopRight, kTopLeft, kBottomRight, kBottomLeft };

// Puts a w x h box kMargin pixels inside the given corner. For a picture 800 pixels wide and w
// 100, a right corner gives x = 800 - 8 - 100 = 692.
Box BoxAt(Corner c, int width, int height, double w, double h) {
  const bool right = c == kTopRight || c == kBottomRight;
  const bool bottom = c == kBottomRight || c == kBottomLeft;
  return {right ? width - kMargin - w : kMargin, bottom ? height - kMargin - h : kMargin, w, h};
}

// Of the corners given in order of preference, the one whose box of w x h
// pixels holds the fewest points of the track.
Corner QuietestCorner(const std::vector<Corner>& corners, int width, int height, double w, double h,
                      const std::vector<Pixel>& track) {
  // corners must not be empty. Only a strictly smaller count replaces best, so ties keep the
  // earlier corner and the order given decides them.
  Corner best = corners.front();
  size_t fewest = SIZE_MAX;
  for (Corner c : corners) {
    const Box box = BoxAt(c, width, height, w, h);
    const size_t n = static_cast<size_t>(
        std::count_if(track.begin(), track.end(), [&](Pixel p) { return box.Holds(p); }));
    if (n < fewest) best = c, fewest = n;
  }
  return best;
}

void FillBox(cairo_t* cr, const Box& b) {
  // The half-pixel offset and the one-pixel shrink put the 1-pixel frame on pixel centres inside
  // the box, so it draws crisp. The preserved path is reused for the frame.
  cairo_rectangle(cr, b.x + 0.5, b.y + 0.5, b.w - 1, b.h - 1);
  Source(cr, kWhite, kBoxAlpha);
  cairo_fill_preserve(cr);
  Source(cr, kFrameColour);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
}

// The flight's lines, one per run of samples of one segment and one climb
// class; each run ends at the first sample of the next so that the line is
// whole.
void DrawTrack(cairo_t* cr, const MapFlight& f, const std::vector<Pixel>& px) {
  const std::vector<FlightPoint>& samples = f.points;
  const size_t n = px.size();
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The casing is a single path over all samples. A new sub-path at each segment change keeps
  // separate segments from being joined by a line.
  cairo_set_line_width(cr, kCasingWidth);
  Source(cr, kBlack, kCasingAlpha);
  for (size_t i = 0; i < n; ++i) {
    if (i == 0 || samples[i].segment != samples[i - 1].segment) cairo_new_sub_path(cr);
    cairo_line_to(cr, px[i].x, px[i].y);
  }
  cairo_stroke(cr);
  cairo_set_line_width(cr, kTrackWidth);
  // Each coloured run is stroked on its own over the casing, with its own source colour. px must
  // match samples index for index.
  for (const ClimbRun& run : ClimbRuns(samples, f.timed)) {
    cairo_move_to(cr, px[run.first].x, px[run.first].y);
    for (size_t i = run.first + 1; i <= run.last; ++i) cairo_line_to(cr, px[i].x, px[i].y);
    // An untimed flight draws every run in one grey, whatever its climb class.
    Source(cr, HtmlRgb(f.timed ? kClimbClasses[run.climbClass].htmlColour : kUntimedColour));
    cairo_stroke(cr);
  }
}

// Take-off: a triangle pointing up; landing: a square; centred on (x, y).
void MarkPath(cairo_t* cr, double x, double y, bool takeoff) {
  const double s = kMarkSize;
  if (takeoff) {
    cairo_move_to(cr, x, y - s * 0.6);
    cairo_line_to(cr, x + s * 0.55, y + s * 0.4);
    cairo_line_to(cr, x - s * 0.55, y + s * 0.4);
    cairo_close_path(cr);
  } else {
    cairo_rectangle(cr, x - s * 0.4, y - s * 0.4, s * 0.8, s * 0.8);
  }
}

void DrawMark(cairo_t* cr, double x, double y, bool takeoff) {
  MarkPath(cr, x, y, takeoff);
  Source(cr, HtmlRgb(takeoff ? kTakeoffColour : kLandingColour));
  cairo_fill_preserve(cr);
  Source(cr, kBlack);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
}

// The climb's number on a black disc just above its highest pixel, when the
// view shows that pixel.
void DrawBadge(cairo_t* cr, const std::vector<Pixel>& px, MapFlight::Span climb, size_t number,
               int width, int height) {
  // The climb covers samples start to end inclusive, and they must lie within px. x is their mean,
  // and top is the smallest y, which is the highest point on screen.
  double sumX = 0, top = px[static_cast<size_t>(climb.start)].y;
  for (int32_t i = climb.start; i <= climb.end; ++i) {
    sumX += px[static_cast<size_t>(i)].x;
    top = std::min(top, px[static_cast<size_t>(i)].y);
  }
  const std::string text = std::to_string(number);
  Font(cr, kBadgeFontSize, true);
  // The disc grows for wide numbers: its radius is kBadgeRadius, or half the text width plus 3 if
  // that is larger.
  const double r = std::max(kBadgeRadius, TextWidth(cr, text) / 2 + 3);
  const double x = sumX / (climb.end - climb.start + 1);
  if (x < 0 || x > width || top < 0 || top > height) return;  // out of the view
  // Clamping to r keeps the whole disc below the top edge when the climb is near it.
  const double y = std::max(top - kBadgeGap - r, r);
  // Without this, cairo_arc would draw a line from any current point to the start of the circle.
  cairo_new_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  Source(cr, kBlack);
  cairo_fill_preserve(cr);
  Source(cr, kWhite);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  // Uses the ink extents to centre the digits on the disc.
  cairo_move_to(cr, x - e.x_bearing - e.width / 2, y - e.y_bearing - e.height / 2);
  cairo_show_text(cr, text.c_str());
}

// The rows of the legend: the climb classes from strong climb down to strong
// sink, then the marks.
struct Legend {
  Box box;
  std::vector<std::string> rows;
};

Legend LegendLayout(cairo_t* cr, const MapFlight& flight) {
  Legend l;
  // Counting k down lists the classes in reverse table order; DrawLegend maps back with
  // kClimbClassCount - 1 - row.
  for (size_t k = kClimbClassCount; k-- > 0;) l.rows.push_back(kClimbClasses[k].name);
  l.rows.push_back("take-off");
  l.rows.push_back("landing");
  if (flight.route) l.rows.push_back(flight.route->caption);
  Font(cr, kTextFontSize, false);
  double widest = 0;
  for (const std::string& row : l.rows) widest = std::max(widest, TextWidth(cr, row));
  // The box starts at the origin, and DrawOverlay moves it into a corner. Ten rows give a height
  // of 12 + 150 = 162 pixels.
  l.box = {0, 0, std::ceil(kPadding * 3 + kSwatchWidth + widest),
           kPadding * 2 + kRowHeight * static_cast<double>(l.rows.size())};
  return l;
}

void DrawLegend(cairo_t* cr, const Legend& l) {
  FillBox(cr, l.box);
  Font(cr, kTextFontSize, false);
  for (size_t row = 0; row < l.rows.size(); ++row) {
    const double x = l.box.x + kPadding, mid = l.box.y + kPadding + kRowHeight * (row + 0.5);
    // The row index picks the swatch. Rows below kClimbClassCount are climb classes, the next two
    // are the take-off and landing marks, and any later row is the route.
    if (row < kClimbClassCount) {
      Source(cr, HtmlRgb(kClimbClasses[kClimbClassCount - 1 - row].htmlColour));
      cairo_rectangle(cr, x, std::round(mid - kSwatchHeight / 2), kSwatchWidth, kSwatchHeight);
      cairo_fill(cr);
    } else if (row >= kClimbClassCount + 2) {
      Source(cr, HtmlRgb(kRouteColour));
      cairo_rectangle(cr, x, std::round(mid - kSwatchHeight / 2), kSwatchWidth, kSwatchHeight);
      cairo_fill(cr);
    } else {
      // The mark is drawn at 0.8 scale around the swatch centre. Save and restore keep that
      // transform from reaching the text.
      cairo_save(cr);
      cairo_translate(cr, x + kSwatchWidth / 2, mid);
      cairo_scale(cr, 0.8, 0.8);
      DrawMark(cr, 0, 0, row == kClimbClassCount);
      cairo_restore(cr);
    }
    Source(cr, kBlack);
    // Lowering the baseline by 0.35 of the font size centres the text on the row's middle.
    cairo_move_to(cr, x + kSwatchWidth + kPadding, mid + kTextFontSize * 0.35);
    Font(cr, kTextFontSize, false);
    cairo_show_text(cr, l.rows[row].c_str());
  }
}

// The scored route over the track: its legs (a triangle's three, closed)
// in a blue line on a white casing, the closing line dashed, the turnpoints
// as rings.
void DrawRoute(cairo_t* cr, const MapFlight::Route& route, const Projection& project) {
  std::vector<Pixel> px;
  for (const MapFlight::Position& p : route.points) px.push_back(project(p.lat, p.lon));
  // Any count other than five points draws nothing.
  if (px.size() != 5) return;
  // A triangle's legs run through points 1, 2 and 3 and back to 1. Otherwise the line passes
  // through all five points in order.
  const std::vector<Pixel> legs =
      route.triangle ? std::vector<Pixel>{px[1], px[2], px[3], px[1]} : px;
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The wide white stroke goes first, so the narrower blue one lies on it with a white edge on
  // each side.
  for (const auto& [width, colour] : {std::pair{kRouteCasingWidth, Rgb{1, 1, 1}},
                                      std::pair{kRouteWidth, HtmlRgb(kRouteColour)}}) {
    Source(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, legs[0].x, legs[0].y);
    for (size_t i = 1; i < legs.size(); ++i) cairo_line_to(cr, legs[i].x, legs[i].y);
    cairo_stroke(cr);
  }
  if (route.triangle) {
    const double dash = kClosingDash;
    // A single dash length gives equal 6-pixel dashes and gaps. The dash is cleared afterwards so
    // the rings are solid.
    cairo_set_dash(cr, &dash, 1, 0);
    cairo_move_to(cr, px[0].x, px[0].y);
    cairo_line_to(cr, px[4].x, px[4].y);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
  }
  // Each of the five points gets a ring, including the ends of the closing line. The new sub-path
  // stops each circle joining the previous one.
  for (const Pixel& p : px) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, p.x, p.y, kTurnpointRadius, 0, 2 * M_PI);
    Source(cr, Rgb{1, 1, 1});
    cairo_fill_preserve(cr);
    Source(cr, HtmlRgb(kRouteColour));
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// A black bar of the round length with its label above, in a white box.
void DrawScaleBar(cairo_t* cr, const Box& box, double barPixels, const std::string& label) {
  FillBox(cr, box);
  // The bar sits kPadding above the bottom of the box. x and the length are rounded so the bar's
  // edges fall on whole pixels.
  const double x = std::round(box.x + kPadding), y = box.y + box.h - kPadding - kBarHeight;
  Source(cr, kBlack);
  cairo_rectangle(cr, x, y, std::round(barPixels), kBarHeight);
  cairo_rectangle(cr, x, y - kBarTick, 1, kBarTick);
  cairo_rectangle(cr, x + std::round(barPixels) - 1, y - kBarTick, 1, kBarTick);
  cairo_fill(cr);
  Font(cr, kTextFontSize, false);
  cairo_move_to(cr, x + 3, y - 4);
  cairo_show_text(cr, label.c_str());
}

}  // namespace

// Measures scale along a 0.01-degree step east: the CalcDistance metres divided by the projected
// pixel distance. Returns 0 when the step covers no pixels or a value is not finite, and
// DrawOverlay then draws no bar.
double MetresPerPixel(const Projection& project, double lat, double lon) {
  const Pixel a = project(lat, lon), b = project(lat, lon + kProbeDegrees);
  const double pixels = std::hypot(b.x - a.x, b.y - a.y);
  const double metres = CalcDistance(lat, lon, lat, lon + kProbeDegrees, 0.0);
  return pixels > 0 && std::isfinite(pixels) && std::isfinite(metres) ? metres / pixels : 0.0;
}

// Picks the largest 5, 2 or 1 times a power of ten that fits. At 3.2 m/px over 160 px, most is
// 512, power is 100, and 500 fits. For most = 180, both 500 and 200 are too long, so the result is
// 100.
double ScaleBarMetres(double metresPerPixel, double maxPixels) {
  const double most = metresPerPixel * maxPixels;
  if (!(most > 0) || !std::isfinite(most)) return 0.0;
  const double power = std::pow(10.0, std::floor(std::log10(most)));
  for (double m : {5.0, 2.0, 1.0}) {
    if (m * power <= most) return m * power;
  }
  return power;
}

// Lengths of 1000 m or more are shown in kilometres, whole metres from 1, and %g below that: 2000
// gives "2 km", 500 gives "500 m", and 0.5 gives "0.5 m".
std::string LengthText(double metres) {
  char buf[32];
  if (metres >= 1000)
    std::snprintf(buf, sizeof buf, "%.0f km", metres / 1000);
  else
    std::snprintf(buf, sizeof buf, metres >= 1 ? "%.0f m" : "%g m", metres);
  return buf;
}

// Returns the scale bar's length in metres, or 0 when no bar was drawn.
double DrawOverlay(cairo_t* cr, int width, int height, const MapFlight& flight,
                   const Projection& project, double metresPerPixel) {
  cairo_save(cr);
  std::vector<Pixel> px;
  px.reserve(flight.points.size());
  for (const FlightPoint& p : flight.points) px.push_back(project(p.lat, p.lon));
  // With no samples, nothing of the flight is drawn, not even the route.
  if (!px.empty()) {
    DrawTrack(cr, flight, px);
    for (const MapFlight::Position& p : flight.takeoffs) {
      const Pixel at = project(p.lat, p.lon);
      DrawMark(cr, at.x, at.y, true);
    }
    for (const MapFlight::Position& p : flight.landings) {
      const Pixel at = project(p.lat, p.lon);
      DrawMark(cr, at.x, at.y, false);
    }
    if (flight.route) DrawRoute(cr, *flight.route, project);
    for (size_t i = 0; i < flight.climbs.size(); ++i) {
      DrawBadge(cr, px, flight.climbs[i], i + 1, width, height);
    }
  }
  std::vector<Corner> bottoms{kBottomLeft, kBottomRight};
  // The legend appears only for a timed flight, whose colours it explains. It may take any corner,
  // with top right preferred.
  if (!px.empty() && flight.timed) {
    Legend legend = LegendLayout(cr, flight);
    const Corner c = QuietestCorner({kTopRight, kTopLeft, kBottomRight, kBottomLeft}, width, height,
                                    legend.box.w, legend.box.h, px);
    legend.box = BoxAt(c, width, height, legend.box.w, legend.box.h);
    DrawLegend(cr, legend);
    // The legend removes at most one corner, so bottoms never empties.
    bottoms.erase(std::remove(bottoms.begin(), bottoms.end(), c), bottoms.end());
  }
  const double metres =
      ScaleBarMetres(metresPerPixel, std::min(kMaxBarPixels, width * kMaxBarFraction));
  if (metres > 0) {
    const double bar = metres / metresPerPixel;
    const std::string label = LengthText(metres);
    Font(cr, kTextFontSize, false);
    // The box is as wide as the longer of the bar and the label, plus padding, rounded up. h is 12
    // + 4 + 6 + 11 = 33 pixels.
    const double w = std::ceil(std::max(bar, TextWidth(cr, label) + 3) + 2 * kPadding);
    const double h = kPadding * 2 + kBarHeight + kBarTick + kTextFontSize;
    const Corner c = QuietestCorner(bottoms, width, height, w, h, px);
    DrawScaleBar(cr, BoxAt(c, width, height, w, h), bar, label);
  }
  cairo_restore(cr);
  return metres;
}

}  // namespace tavrel
