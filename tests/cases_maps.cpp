// Every Panframe, Tilecanvas and Pixload export under a refused allocation.
#include <cairo.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "export_cases.h"
#include "panframe/panframe.h"
#include "pixload/pixload.h"
#include "tilecanvas/tilecanvas.h"
#include "tv/font_caches.h"

namespace tv::test {
namespace {

constexpr int kCanvasSide = 64;
constexpr double kWhite = 0xFFFFFF;

void ObserveRegion(Values& r) {
  const GeoRect g = GetGeoCoordPanframe();
  for (double v : {g.west, g.north, g.east, g.south}) r.add(v);
  int32_t w = 0, h = 0;
  GetDrawSizePanframe(&w, &h);
  r.add(w);
  r.add(h);
}

void Region() {
  SetGeoCoordPanframe(GeoRect{10.0, 48.0, 11.0, 47.0});
  SetDrawSizePanframe(640, 480);
}

template <class Call>
ExportCase Plain(std::string name, std::function<void()> setUp, double failure, Call call) {
  return {std::move(name), std::move(setUp), [call](Values& r) { r.add(call()); }, {failure}};
}

// A call that moves the region: the region after it is its value.
template <class Call>
ExportCase Move(std::string name, std::function<void()> setUp, Call call) {
  return {std::move(name), std::move(setUp), [call](Values&) { call(); }, {}, ObserveRegion};
}

// A call that writes two doubles.
template <class Call>
ExportCase Two(std::string name, std::function<void()> setUp, Call call) {
  return {std::move(name),
          std::move(setUp),
          [call](Values& r) {
            double a = 0, b = 0;
            call(&a, &b);
            r.add(a);
            r.add(b);
          },
          {}};
}

std::vector<ExportCase> PanframeCases() {
  return {
      Move("SetGeoCoordPanframe", Region,
           [] {
             SetGeoCoordPanframe(GeoRect{9.0, 46.0, 12.0, 45.0});
           }),
      {"GetGeoCoordPanframe",
       Region,
       [](Values& r) {
         const GeoRect g = GetGeoCoordPanframe();
         for (double v : {g.west, g.north, g.east, g.south}) r.add(v);
       },
       {}},
      Move("SetDrawSizePanframe", Region, [] { SetDrawSizePanframe(200, 100); }),
      {"GetDrawSizePanframe",
       Region,
       [](Values& r) {
         int32_t w = 0, h = 0;
         GetDrawSizePanframe(&w, &h);
         r.add(w);
         r.add(h);
       },
       {}},
      Two("Geocoord2PixelPanframe", Region,
          [](double* x, double* y) { Geocoord2PixelPanframe(47.5, 10.5, x, y); }),
      Plain("Meter2PixelPanframe", Region, 0, [] { return Meter2PixelPanframe(5000.0); }),
      Two("Pixel2GeocoordPanframe", Region,
          [](double* lat, double* lon) { Pixel2GeocoordPanframe(100, 50, lat, lon); }),
      Plain("VerticalDistancePanframe", Region, 0, [] { return VerticalDistancePanframe(); }),
      Plain("HorizontalDistancePanframe", Region, 0, [] { return HorizontalDistancePanframe(); }),
      Move("SetCenterPanframe", Region, [] { SetCenterPanframe(46.0, 9.0); }),
      Two("GetCenterPanframe", Region,
          [](double* lat, double* lon) { GetCenterPanframe(lat, lon); }),
      Move("ShiftPanframe", Region, [] { ShiftPanframe(0.5, -0.25); }),
      Move("FitPanframe", Region, [] { FitPanframe(); }),
      Move("GrowPanframe", Region, [] { GrowPanframe(0.5); }),
      Move("ExpandRectPanframe", Region, [] { ExpandRectPanframe(320, 480); }),
      Move("ZoomPanframe", Region, [] { ZoomPanframe(2.0); }),
  };
}

// The drawing target of the map cases, made anew for every call: a cairo
// context that met an error keeps it.
struct Canvas {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  void Renew() {
    if (cr) cairo_destroy(cr);
    if (surface) cairo_surface_destroy(surface);
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kCanvasSide, kCanvasSide);
    cr = cairo_create(surface);
  }
  uint32_t At(int x, int y) const {
    cairo_surface_flush(surface);
    const uint8_t* row =
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
  }
};
Canvas g_canvas;

// Text drawing fills cairo's and fontconfig's process-wide font caches: they
// are emptied, with the canvas, when the program ends, so that the leak
// checker sees only what the libraries keep.
class FontCaches : public ::testing::Environment {
 public:
  void TearDown() override {
    if (g_canvas.cr) cairo_destroy(g_canvas.cr);
    if (g_canvas.surface) cairo_surface_destroy(g_canvas.surface);
    g_canvas = Canvas{};
    tv::test::ReleaseFontCaches();
  }
};
const auto* const kFontCaches = ::testing::AddGlobalTestEnvironment(new FontCaches);

void NoMap() {
  loadMapInfo_TileCnv("/nonexistent/m_MapInfoFile.dat");
  setDispOrigin_TileCnv(0, 0);
  Region();
}

void WithMap() {
  loadMapInfo_TileCnv(TheFixture().mapInfo.c_str());
  setDispOrigin_TileCnv(0, 0);
  g_canvas.Renew();
}

// A view drawn after the call, with the allocator working: a call cut short
// leaves nothing that spoils the next draw.
void ObserveNextDraw(Values& r) {
  g_canvas.Renew();
  r.add(drawMap_TileCnv(g_canvas.cr, TileCnvRect{0, 0, kCanvasSide, kCanvasSide}));
  // One pixel in each quarter of the view, clear of the two labels.
  for (auto [x, y] : {std::pair{5, 20}, {50, 20}, {20, 55}, {55, 55}}) r.add(g_canvas.At(x, y));
}

// A tile that cannot be read is drawn blank: a draw whose tile reads were
// refused draws white where those tiles lie, and keeps them in its cache.
bool BlankWhereTilesWereNotRead(const Values& r, const Values& good) {
  if (r.n != good.n || r.v[0] != good.v[0] || r.v[1] != good.v[1]) return false;
  for (int i = 2; i < r.n; ++i)
    if (r.v[i] != good.v[i] && r.v[i] != kWhite) return false;
  return true;
}

std::vector<ExportCase> TilecanvasCases() {
  const double same = kAsWithoutFailure;
  return {
      {"Geocoord2Pixel_TileCnv",
       WithMap,
       [](Values& r) {
         double x = 0, y = 0;
         r.add(Geocoord2Pixel_TileCnv(47.5, 10.5, &x, &y));
         r.add(x);
         r.add(y);
       },
       {0}},
      Two("Pixel2Geocoord_TileCnv", WithMap,
          [](double* lat, double* lon) { Pixel2Geocoord_TileCnv(5, 6, lat, lon); }),
      Move("SetGeoCoordPanframe_TileCnv", NoMap,
           [] { SetGeoCoordPanframe_TileCnv(46.0, 10.0, 45.0, 12.0); }),
      Move("SetDrawSizePanframe_TileCnv", NoMap, [] { SetDrawSizePanframe_TileCnv(200, 100); }),
      Move("FitPanframe_TileCnv", NoMap, [] { FitPanframe_TileCnv(); }),
      Move("GrowPanframe_TileCnv", NoMap, [] { GrowPanframe_TileCnv(1.0); }),
      Move("ExpandRectPanframe_TileCnv", NoMap, [] { ExpandRectPanframe_TileCnv(400, 100); }),
      Plain("IsMapLoaded_TileCnv", WithMap, 0, [] { return IsMapLoaded_TileCnv(); }),
      {"loadMapInfo_TileCnv",
       NoMap,
       [](Values& r) { r.add(loadMapInfo_TileCnv(TheFixture().mapInfo.c_str())); },
       {0, 0},  // a failed load leaves no map
       [](Values& r) { r.add(IsMapLoaded_TileCnv()); }},
      {"setZoom_TileCnv", WithMap, [](Values&) { setZoom_TileCnv(0.5); }, {}, ObserveNextDraw},
      {"drawMap_TileCnv",
       WithMap,
       [](Values& r) {
         r.add(drawMap_TileCnv(g_canvas.cr, TileCnvRect{0, 0, kCanvasSide, kCanvasSide}));
       },
       {0, same, same, same, same, same},
       ObserveNextDraw,
       BlankWhereTilesWereNotRead},
      {"setDispPoint_TileCnv",
       WithMap,
       [](Values&) { setDispPoint_TileCnv(10, 20, 50, 60); },
       {},
       ObserveNextDraw},
      {"setDispOrigin_TileCnv",
       WithMap,
       [](Values&) { setDispOrigin_TileCnv(20, 10); },
       {},
       ObserveNextDraw},
      {"shift_TileCnv", WithMap, [](Values&) { shift_TileCnv(-30, -40); }, {}, ObserveNextDraw},
      {"centering_TileCnv",
       WithMap,
       [](Values&) { centering_TileCnv(47.5, 10.5); },
       {},
       ObserveNextDraw},
      Two("getCenter_TileCnv", WithMap,
          [](double* lat, double* lon) { getCenter_TileCnv(lat, lon); }),
  };
}

std::vector<ExportCase> PixloadCases() {
  return {
      {"IFReadPNG",
       [] {},
       [](Values& r) {
         Dib* dib = nullptr;
         int32_t width = 0, height = 0, bits = 0;
         r.add(IFReadPNG(TheFixture().png.c_str(), &dib, &width, &height, &bits));
         r.add(width);
         r.add(height);
         r.add(bits);
         r.add(dib ? dib->bits[0] : -1);
         DibDelete(dib);
       },
       {0, 0, 0, 0, -1}},  // a failed read writes nothing
  };
}

}  // namespace

std::vector<ExportCase> MapCases() {
  std::vector<ExportCase> cases = PanframeCases();
  for (std::vector<ExportCase> more : {TilecanvasCases(), PixloadCases()})
    cases.insert(cases.end(), more.begin(), more.end());
  return cases;
}

}  // namespace tv::test
