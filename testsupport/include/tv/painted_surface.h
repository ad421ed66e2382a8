// A cairo image surface that a host has painted one colour, for tests that
// check what a control or a map draws by the colour of its pixels.
#ifndef TV_PAINTED_SURFACE_H
#define TV_PAINTED_SURFACE_H

#include <cairo.h>

#include <cstdint>

namespace tv::test {

// The colour the host paints first, as cairo's ARGB32 word.
constexpr uint32_t kHostColour = 0xFF336699;

class PaintedSurface {
 public:
  PaintedSurface(int w, int h) : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)) {
    cr_ = cairo_create(surface_);
    cairo_set_source_rgb(cr_, 0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0);
    cairo_paint(cr_);
  }
  ~PaintedSurface() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  PaintedSurface(const PaintedSurface&) = delete;
  PaintedSurface& operator=(const PaintedSurface&) = delete;
  cairo_t* cr() { return cr_; }
  // The ARGB32 word of pixel (x, y).
  uint32_t At(int x, int y) {
    cairo_surface_flush(surface_);
    const unsigned char* row =
        cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    return reinterpret_cast<const uint32_t*>(row)[x];
  }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

}  // namespace tv::test

#endif
