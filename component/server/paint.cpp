// Painting a bitmap resource into the host's cairo context.
#include "component/server.h"

namespace tv::component {
namespace {

// Placeholder text of a property page: size in user units, margin from the
// page's top left.
constexpr double kPageFontSize = 12;
constexpr double kPageMargin = 8;

}  // namespace

void PaintBitmap(cairo_t* cr, const Bitmap& bitmap, int32_t x, int32_t y) {
  if (!cr || !bitmap.pixels || bitmap.width <= 0 || bitmap.height <= 0) return;
  // cairo reads the pixels only; the surface never writes them.
  auto* data = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(bitmap.pixels));
  cairo_surface_t* source =
      cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, bitmap.width, bitmap.height,
                                          bitmap.width * static_cast<int32_t>(sizeof(uint32_t)));
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, source, x, y);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, x, y, bitmap.width, bitmap.height);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_surface_destroy(source);
}

void DrawPagePlaceholder(cairo_t* cr, int32_t x, int32_t y, const char* text) {
  cairo_save(cr);
  cairo_set_font_size(cr, kPageFontSize);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  cairo_move_to(cr, x + kPageMargin, y + kPageMargin + font.ascent);
  cairo_show_text(cr, text);
  cairo_restore(cr);
}

}  // namespace tv::component
