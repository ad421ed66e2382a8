// The exports: with a map they act on the tile manager, without one they
// fall back to the view region. Each runs inside the export guard.
#include <cstdio>

#include "blit.h"
#include "terrameter/terrameter.h"
#include "tile_manager.h"
#include "tv/export_guard.h"

namespace tilecanvas {
namespace {

// The process's manager, made at first use so that it reads the display size
// the host has set by then.
MapTileManager& Manager() {
  // The static is made once, at the first export call, so the display size read is the one set by
  // then.
  static MapTileManager manager = [] {
    int32_t w = 0, h = 0;
    PlatformGetDisplaySize(&w, &h);
    return MapTileManager(w, h);
  }();
  return manager;
}

// Display offset in scaled-map pixels, set by setDispPoint and setDispOrigin and subtracted in
// both pixel conversions.
Point g_displayOffset{0, 0};

// Length of the edge from (lat1, lon1) to (lat2, lon2) as "%.2fkm".
void FormatKm(double lat1, double lon1, double lat2, double lon2, char (&out)[64]) {
  // A distance of 12345.678 from CalcDistance prints as "12.35km".
  std::snprintf(out, sizeof out, "%.2fkm", CalcDistance(lat1, lon1, lat2, lon2, 0.0) * 0.001);
}

void DrawLabels(cairo_t* dc, const TileCnvRect& rect, const GeoRect& v) {
  if (!dc) return;
  char text[64];
  FormatKm(v.north, v.west, v.north, v.east, text);
  // The north edge's length goes at the top middle; the 64-bit sum keeps wide rectangles from
  // wrapping.
  TextAtTopLeft(dc, (int64_t(rect.left) + rect.right) / 2, rect.top, text);
  FormatKm(v.north, v.west, v.south, v.west, text);
  TextAtTopLeft(dc, rect.left, (int64_t(rect.top) + rect.bottom) / 2, text);
}

}  // namespace
}  // namespace tilecanvas

using tilecanvas::g_displayOffset;
using tilecanvas::Manager;

extern "C" int32_t Geocoord2Pixel_TileCnv(double latitude, double longitude, double* x, double* y) {
  return tv::Guarded(0, [&] {
    double px = 0.0, py = 0.0;
    Geocoord2PixelPanframe(latitude, longitude, &px, &py);
    if (x) *x = px - g_displayOffset.x;
    if (y) *y = py - g_displayOffset.y;
    // The pixel is written with or without a map; only the return value tells them apart.
    return Manager().IsLoaded() ? 1 : 0;
  });
}

extern "C" void Pixel2Geocoord_TileCnv(int32_t x, int32_t y, double* latitude, double* longitude) {
  tv::Guarded([&] {
    tilecanvas::MapTileManager& m = Manager();
    int64_t ox = 0, oy = 0;
    if (m.IsLoaded()) {
      ox = m.viewOrigin().x;
      oy = m.viewOrigin().y;
      if (m.zoom() > 1.0) {
        // Above zoom 1 the origin is turned into device pixels, rounded: origin 150 at zoom 2
        // becomes 300.
        ox = tilecanvas::Truncate32(ox * m.zoom() + 0.5);
        oy = tilecanvas::Truncate32(oy * m.zoom() + 0.5);
      }
    }
    // At zoom 1 with origin and offset both (100, 50), as setDispOrigin leaves them, x and y reach
    // the view region unchanged.
    Pixel2GeocoordPanframe(tilecanvas::Clamp32(ox - g_displayOffset.x + x),
                           tilecanvas::Clamp32(oy - g_displayOffset.y + y), latitude, longitude);
  });
}

extern "C" void SetGeoCoordPanframe_TileCnv(double north, double west, double south, double east) {
  tv::Guarded([&] {
    if (!Manager().IsLoaded()) SetGeoCoordPanframe(GeoRect{west, north, east, south});
  });
}

extern "C" void SetDrawSizePanframe_TileCnv(int32_t width, int32_t height) {
  tv::Guarded([&] {
    if (!Manager().IsLoaded()) SetDrawSizePanframe(width, height);
  });
}

extern "C" void FitPanframe_TileCnv(void) {
  tv::Guarded([&] { FitPanframe(); });
}
extern "C" void GrowPanframe_TileCnv(double fraction) {
  tv::Guarded([&] { GrowPanframe(fraction); });
}
extern "C" void ExpandRectPanframe_TileCnv(int32_t width, int32_t height) {
  tv::Guarded([&] { ExpandRectPanframe(width, height); });
}

extern "C" int32_t IsMapLoaded_TileCnv(void) {
  return tv::Guarded(0, [&] { return Manager().IsLoaded() ? 1 : 0; });
}

extern "C" int32_t loadMapInfo_TileCnv(const char* path) {
  return tv::Guarded(0, [&] { return Manager().LoadMapInfo(path) ? 1 : 0; });
}

extern "C" void setZoom_TileCnv(double factor) {
  tv::Guarded([&] {
    // With a map the manager checks the factor; without one the view region zooms.
    if (Manager().IsLoaded())
      Manager().SetZoom(factor);
    else
      ZoomPanframe(factor);
  });
}

extern "C" int32_t drawMap_TileCnv(void* dc, TileCnvRect rect) {
  return tv::Guarded(0, [&] {
    cairo_t* cr = static_cast<cairo_t*>(dc);
    tilecanvas::MapTileManager& m = Manager();
    // Draw runs even without a map and then returns false, yet the view region, its size and the
    // labels still follow, so conversions match the rectangle just handled.
    const bool drawn = m.Draw(cr, rect);
    SetGeoCoordPanframe(m.viewRect());
    SetDrawSizePanframe(tilecanvas::Clamp32(int64_t(rect.right) - rect.left),
                        tilecanvas::Clamp32(int64_t(rect.bottom) - rect.top));
    tilecanvas::DrawLabels(cr, rect, m.viewRect());
    return drawn ? 1 : 0;
  });
}

extern "C" void setDispPoint_TileCnv(int32_t a, int32_t b, int32_t c, int32_t d) {
  tv::Guarded([&] {
    // The offset is map pixel less device point: c 500 and a 100 give 400, so scaled pixel 500
    // shows at device x 100.
    const tilecanvas::Point p{tilecanvas::Clamp32(int64_t(c) - a),
                              tilecanvas::Clamp32(int64_t(d) - b)};
    // Without a map only the offset changes.
    if (Manager().IsLoaded()) Manager().setViewOrigin(p);
    g_displayOffset = p;
  });
}

extern "C" void setDispOrigin_TileCnv(int32_t x, int32_t y) {
  tv::Guarded([&] {
    if (Manager().IsLoaded()) Manager().setViewOrigin(tilecanvas::Point{x, y});
    g_displayOffset = tilecanvas::Point{x, y};
  });
}

extern "C" void shift_TileCnv(int32_t dx, int32_t dy) {
  tv::Guarded([&] {
    // Without a map the pixel step is turned into degrees through the view region; subtracting the
    // moved position from the origin's shifts the view opposite the drag, so the map follows the
    // pointer.
    if (Manager().IsLoaded()) return Manager().Scroll(dx, dy);
    double lat0, lon0, lat1, lon1;
    Pixel2GeocoordPanframe(0, 0, &lat0, &lon0);
    Pixel2GeocoordPanframe(dx, dy, &lat1, &lon1);
    ShiftPanframe(lat0 - lat1, lon0 - lon1);
  });
}

extern "C" void centering_TileCnv(double latitude, double longitude) {
  tv::Guarded([&] {
    tilecanvas::MapTileManager& m = Manager();
    if (!m.IsLoaded()) return SetCenterPanframe(latitude, longitude);
    m.CenterOn(latitude, longitude);
    m.Scroll(g_displayOffset.x, g_displayOffset.y);
  });
}

extern "C" void getCenter_TileCnv(double* latitude, double* longitude) {
  tv::Guarded([&] {
    tilecanvas::MapTileManager& m = Manager();
    // Without a map the view region answers; with one the centre is the mean of the last drawn
    // view's edges.
    if (!m.IsLoaded()) return GetCenterPanframe(latitude, longitude);
    const GeoRect& v = m.viewRect();
    if (latitude) *latitude = (v.south + v.north) * 0.5;
    if (longitude) *longitude = (v.east + v.west) * 0.5;
  });
}
