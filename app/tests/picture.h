// The PNG pictures tavrel writes, read back through cairo for the command
// tests that check them by the colour of pixels.
#ifndef TAVREL_TESTS_PICTURE_H
#define TAVREL_TESTS_PICTURE_H

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tavrel::test {

// 0xRRGGBB per pixel, row by row.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;

  // The colour at (x, y); 0xFFFFFFFF outside the picture.
  uint32_t At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
  // Pixels of exactly this colour in the box from (x0, y0) to (x1, y1), inclusive.
  int Count(uint32_t rgb, int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) n += At(x, y) == rgb;
    }
    return n;
  }
};

// An empty picture when the file is not a PNG cairo reads.
inline Picture ReadPng(const std::string& path) {
  Picture p;
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(s);
    p.width = cairo_image_surface_get_width(s);
    p.height = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < p.height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
      for (int x = 0; x < p.width; ++x) p.pixels.push_back(row[x] & 0xFFFFFF);
    }
  }
  cairo_surface_destroy(s);
  return p;
}

}  // namespace tavrel::test

#endif
