// A small tiled map written in a temporary folder: 4 x 3 tiles of 32 x 32
// pixels whose colours tell the map pixel they show.
#ifndef TILECANVAS_TESTS_MAP_FIXTURE_H
#define TILECANVAS_TESTS_MAP_FIXTURE_H

#include <cairo.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tv/testsupport.h"

namespace tilecanvas::test {

constexpr int kTile = 32, kColumns = 4, kRows = 3;
constexpr int kMapWidth = kTile * kColumns, kMapHeight = kTile * kRows;
constexpr uint32_t kWhite = 0xFFFFFF;

// Colour (0xRRGGBB) of map pixel (x, y): red tells the tile, green and blue
// the pixel within it; white off the map.
inline uint32_t MapColour(int64_t x, int64_t y) {
  if (x < 0 || y < 0 || x >= kMapWidth || y >= kMapHeight) return kWhite;
  const uint32_t tile = uint32_t(y / kTile * kColumns + x / kTile);
  return (tile * 16 + 8) << 16 | uint32_t(x % kTile * 8) << 8 | uint32_t(y % kTile * 8);
}

// Map info text for the fixture: 10-11 E, 48-47 N, tiles of `extension`.
inline std::string MapInfoText(const std::string& extension = "png", int version = 100) {
  return "Tavrel CE\n" + std::to_string(version) + "\n" + extension +
         "\n4\n3\n48\n10\n47\n11\n32\n32\n24\n";
}

struct PatternMap {
  tv::test::TempDir dir;
  std::string info;
  explicit PatternMap(const std::string& extension = "png", int version = 100) {
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) WriteTile(r * kColumns + c, c, r);
    info = dir.write("m_MapInfoFile.dat", MapInfoText(extension, version));
  }
  void WriteTile(int index, int c, int r) const {
    std::vector<uint8_t> rgb;
    for (int y = 0; y < kTile; ++y)
      for (int x = 0; x < kTile; ++x) {
        const uint32_t v = MapColour(c * kTile + x, r * kTile + y);
        rgb.insert(rgb.end(), {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
      }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = image.height = kTile;
    image.format = PNG_FORMAT_RGB;
    png_image_write_to_file(&image, dir.file(std::to_string(index) + ".png").c_str(), 0, rgb.data(),
                            0, nullptr);
  }
  void RemoveTiles() const {
    for (int i = 0; i < kColumns * kRows; ++i)
      std::remove(dir.file(std::to_string(i) + ".png").c_str());
  }
};

// An image surface and its context, white.
struct Canvas {
  cairo_surface_t* surface;
  cairo_t* cr;
  Canvas(int w, int h) {
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
  }
  ~Canvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  uint32_t At(int x, int y) {
    cairo_surface_flush(surface);
    const uint8_t* row =
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
  }
};

}  // namespace tilecanvas::test

#endif
