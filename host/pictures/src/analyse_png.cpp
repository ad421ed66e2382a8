// The altitude chart of an analysed flight drawn with cairo and saved as
// PNG, shape for shape as the SVG document shows it.
#include <cairo.h>

#include <cstdlib>

#include "host/pictures/analyse_chart.h"
#include "host/pictures/png_file.h"

namespace tavrel {
namespace {

// Sets "#rrggbb" as the source; false for an empty colour (none).
bool SetColour(cairo_t* cr, const std::string& html) {
  // Only seven-character strings are read, so an empty colour paints nothing. strtol reads the hex
  // digits after '#': "#b01818" gives 0xb01818, red 0xb0 = 176 / 255, green and blue 0x18 = 24 /
  // 255.
  if (html.size() != 7) return false;
  const long v = std::strtol(html.c_str() + 1, nullptr, 16);
  cairo_set_source_rgb(cr, (v >> 16 & 0xFF) / 255.0, (v >> 8 & 0xFF) / 255.0, (v & 0xFF) / 255.0);
  return true;
}

// The preserving calls keep the path so the stroke follows the same outline as the fill;
// cairo_new_path then clears it so the next shape does not add to it.
void FillAndStroke(cairo_t* cr, const ChartShape& s) {
  if (SetColour(cr, s.fill)) cairo_fill_preserve(cr);
  if (SetColour(cr, s.stroke)) {
    cairo_set_line_width(cr, s.strokeWidth);
    cairo_stroke_preserve(cr);
  }
  cairo_new_path(cr);
}

// Anchors by the advance width as SVG's text-anchor does: middle moves left by half of it, end by
// all of it.
void DrawText(cairo_t* cr, const ChartShape& s) {
  cairo_set_font_size(cr, s.fontSize);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.text.c_str(), &e);
  double x = s.points[0].x;
  if (s.anchor == ChartShape::Anchor::kMiddle) x -= e.x_advance / 2;
  if (s.anchor == ChartShape::Anchor::kEnd) x -= e.x_advance;
  if (!SetColour(cr, s.fill)) return;
  cairo_move_to(cr, x, s.points[0].y);
  cairo_show_text(cr, s.text.c_str());
  cairo_new_path(cr);
}

void Draw(cairo_t* cr, const ChartShape& s) {
  const std::vector<ChartPoint>& p = s.points;
  switch (s.kind) {
    case ChartShape::Kind::kRect:
      cairo_rectangle(cr, p[0].x, p[0].y, p[1].x, p[1].y);
      FillAndStroke(cr, s);
      break;
    case ChartShape::Kind::kLine:
    case ChartShape::Kind::kPolyline:
      // With no current point, cairo_line_to acts as cairo_move_to, so a line or polyline starts
      // at its first point without a separate move.
      for (const ChartPoint& q : p) cairo_line_to(cr, q.x, q.y);
      FillAndStroke(cr, s);
      break;
    case ChartShape::Kind::kText:
      DrawText(cr, s);
      break;
  }
}

}  // namespace

// Draws on an RGB24 surface, without alpha, which the chart's white background rectangle covers.
// cairo keeps the first error in the context, so a single status check after all shapes suffices;
// the surface and context are freed on either outcome, and the font caches are emptied last.
bool WriteAnalysisPng(const AnalysisReport& report, const std::string& path, std::string* error) {
  const Chart chart = AnalysisChart(report);
  cairo_surface_t* surface = cairo_image_surface_create(
      CAIRO_FORMAT_RGB24, static_cast<int>(chart.width), static_cast<int>(chart.height));
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, kChartFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const ChartShape& s : chart.shapes) Draw(cr, s);
  const cairo_status_t drawn = cairo_status(cr);
  const bool ok = drawn == CAIRO_STATUS_SUCCESS ? WritePngFile(surface, path, error)
                                                : (*error = cairo_status_to_string(drawn), false);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  ReleaseFontCaches();
  return ok;
}

}  // namespace tavrel
