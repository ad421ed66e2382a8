// Drawing helpers over cairo.
#include "blit.h"

#include <algorithm>

namespace tilecanvas {
namespace {

// Pixels use cairo's native 32-bit RGB24 layout; kOpaque alone is black.
constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) {
  // Red goes to bits 16 to 23, green to 8 to 15, blue to 0 to 7.
  return kOpaque | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

// Colour of pixel (x, y), counted from the top-left, of a bottom-up bitmap.
uint32_t PixelAt(const Dib* dib, int32_t x, int32_t y) {
  // Rows are stored bottom-up, so image row y is stored row height-1-y; with height 256, y 0 reads
  // the last stored row.
  const uint8_t* row = dib->bits + size_t(dib->header.height - 1 - y) * dib->stride;
  uint32_t index;
  switch (dib->header.bitCount) {
    case 24:
      // Stored byte order is blue, green, red.
      return Rgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
    case 32:
      return Rgb(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
    case 8:
      index = row[x];
      break;
    case 4:
      // The even pixel is the high nibble: x 3 reads the low nibble of byte 1.
      index = (row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F;
      break;
    default:
      // Any other depth is read as one bit per pixel, the leftmost pixel in bit 7.
      index = (row[x / 8] >> (7 - x % 8)) & 1;
      break;
  }
  // An index outside the palette gives white for a set 1-bit pixel and black otherwise, so a 1-bit
  // bitmap without colours still shows black and white.
  if (index >= dib->header.clrUsed) return dib->header.bitCount == 1 && index ? kWhite : kOpaque;
  const TvRgbQuad& c = dib->colors[index];
  return Rgb(c.red, c.green, c.blue);
}

// The cell clipped to the surface; false when nothing is left.
bool Clip(cairo_surface_t* s, const Cell& cell, int32_t* x0, int32_t* y0, int32_t* x1,
          int32_t* y1) {
  *x0 = std::max(cell.x, 0);
  *y0 = std::max(cell.y, 0);
  *x1 = int32_t(std::min<int64_t>(int64_t(cell.x) + cell.width, cairo_image_surface_get_width(s)));
  *y1 =
      int32_t(std::min<int64_t>(int64_t(cell.y) + cell.height, cairo_image_surface_get_height(s)));
  // The 64-bit sums keep a cell near the int32 limit from wrapping.
  return *x0 < *x1 && *y0 < *y1;
}

uint32_t* Row(cairo_surface_t* s, int32_t y) {
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) +
                                     size_t(y) * cairo_image_surface_get_stride(s));
}

// Unscaled copy of a 24-bit bitmap, the common case of a map tile.
void CopyRgb(cairo_surface_t* surface, const Cell& cell, const Dib* dib, int32_t x0, int32_t y0,
             int32_t x1, int32_t y1) {
  for (int32_t y = y0; y < y1; ++y) {
    const int32_t sy = y - cell.y;
    uint32_t* out = Row(surface, y);
    // Rows below the bitmap are white.
    if (sy >= dib->header.height) {
      std::fill(out + x0, out + x1, kWhite);
      continue;
    }
    const uint8_t* in = dib->bits + size_t(dib->header.height - 1 - sy) * dib->stride;
    // Columns past the bitmap's width get white instead of reading outside the row.
    const int32_t covered = std::min<int32_t>(x1, cell.x + dib->header.width);
    for (int32_t x = x0; x < covered; ++x) {
      const uint8_t* p = in + (x - cell.x) * 3;
      out[x] = Rgb(p[2], p[1], p[0]);
    }
    if (covered < x1) std::fill(out + std::max(covered, x0), out + x1, kWhite);
  }
  // Writing through the data pointer must be followed by mark_dirty so cairo drops any cached copy
  // of the surface.
  cairo_surface_mark_dirty(surface);
}

}  // namespace

void FillWhite(cairo_surface_t* surface, const Cell& cell) {
  int32_t x0, y0, x1, y1;
  if (!Clip(surface, cell, &x0, &y0, &x1, &y1)) return;
  // The flush lands pending cairo drawing before the pixels are written directly.
  cairo_surface_flush(surface);
  for (int32_t y = y0; y < y1; ++y) std::fill(Row(surface, y) + x0, Row(surface, y) + x1, kWhite);
  cairo_surface_mark_dirty(surface);
}

void CopyDibToSurface(cairo_surface_t* surface, const Cell& cell, const Dib* dib, int32_t srcWidth,
                      int32_t srcHeight) {
  int32_t x0, y0, x1, y1;
  if (!Clip(surface, cell, &x0, &y0, &x1, &y1)) return;
  // An empty source leaves a blank white cell.
  if (srcWidth < 1 || srcHeight < 1) return FillWhite(surface, cell);
  cairo_surface_flush(surface);
  const bool same = srcWidth == cell.width && srcHeight == cell.height;
  if (same && dib->header.bitCount == 24) return CopyRgb(surface, cell, dib, x0, y0, x1, y1);
  for (int32_t y = y0; y < y1; ++y) {
    const int32_t dy = y - cell.y;
    // Nearest-pixel row: source 256 rows onto a 128-row cell maps dy 5 to row 10; the 64-bit
    // product avoids overflow.
    const int32_t sy = same ? dy : int32_t(int64_t(dy) * srcHeight / cell.height);
    uint32_t* out = Row(surface, y);
    for (int32_t x = x0; x < x1; ++x) {
      const int32_t dx = x - cell.x;
      const int32_t sx = same ? dx : int32_t(int64_t(dx) * srcWidth / cell.width);
      const bool inside = sx < dib->header.width && sy < dib->header.height;
      out[x] = inside ? PixelAt(dib, sx, sy) : kWhite;
    }
  }
  cairo_surface_mark_dirty(surface);
}

void StretchCopy(cairo_t* dc, cairo_surface_t* source, int32_t sx, int32_t sy, int32_t sw,
                 int32_t sh, const Cell& dest) {
  if (sw < 1 || sh < 1 || dest.width < 1 || dest.height < 1) return;
  cairo_save(dc);
  // SOURCE replaces the destination pixels instead of blending them.
  cairo_set_operator(dc, CAIRO_OPERATOR_SOURCE);
  cairo_rectangle(dc, dest.x, dest.y, dest.width, dest.height);
  cairo_clip(dc);
  cairo_translate(dc, dest.x, dest.y);
  cairo_scale(dc, double(dest.width) / sw, double(dest.height) / sh);
  // After the translate and scale, offsetting the source by (-sx, -sy) puts source pixel (sx, sy)
  // at the dest corner; a 200-pixel source onto 400 pixels scales by 2.
  cairo_set_source_surface(dc, source, -double(sx), -double(sy));
  // The nearest filter keeps magnified pixels as sharp squares.
  cairo_pattern_set_filter(cairo_get_source(dc), CAIRO_FILTER_NEAREST);
  cairo_paint(dc);
  // The restore undoes the operator, clip, transform and source, so the caller's state is kept.
  cairo_restore(dc);
}

void TextAtTopLeft(cairo_t* dc, double x, double y, const char* text) {
  cairo_font_extents_t font;
  cairo_font_extents(dc, &font);
  // cairo places text by its baseline, so the ascent is added to put the glyphs' top at y.
  cairo_move_to(dc, x, y + font.ascent);
  cairo_show_text(dc, text);
  // show_text leaves a current point behind; clearing the path keeps it out of the caller's next
  // drawing.
  cairo_new_path(dc);
}

}  // namespace tilecanvas
