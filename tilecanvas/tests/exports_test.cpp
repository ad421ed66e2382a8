#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "map_fixture.h"
#include "panframe/panframe.h"
#include "terrameter/terrameter.h"
#include "tilecanvas/tilecanvas.h"

namespace {

using namespace tilecanvas::test;

// Every test starts without a map, display offset 0 and the view region of 640 x 480.
class Exports : public ::testing::Test {
 protected:
  void SetUp() override {
    tv::test::MessageRecorder quiet;
    EXPECT_EQ(loadMapInfo_TileCnv("/nonexistent/m_MapInfoFile.dat"), 0);
    ASSERT_EQ(IsMapLoaded_TileCnv(), 0);
    setDispOrigin_TileCnv(0, 0);
    SetGeoCoordPanframe(GeoRect{126.0, 45.0, 144.0, 30.0});
    SetDrawSizePanframe(640, 480);
  }
  static void ExpectRegion(double west, double north, double east, double south) {
    const GeoRect r = GetGeoCoordPanframe();
    EXPECT_NEAR(r.west, west, 1e-12);
    EXPECT_NEAR(r.north, north, 1e-12);
    EXPECT_NEAR(r.east, east, 1e-12);
    EXPECT_NEAR(r.south, south, 1e-12);
  }
};

// Writes "%.2fkm" of a distance with its top-left at (x, y), as a label is.
void WriteLabel(cairo_t* cr, double metres, double x, double y) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2fkm", metres * 0.001);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  cairo_move_to(cr, x, y + font.ascent);
  cairo_show_text(cr, text);
}

int DifferentPixels(Canvas& a, Canvas& b, int w, int h) {
  int n = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) n += a.At(x, y) != b.At(x, y);
  return n;
}

int DarkPixels(Canvas& c, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += c.At(x, y) < 0x808080;
  return n;
}

TEST_F(Exports, WithoutMapNavigationActsOnTheViewRegion) {
  SetGeoCoordPanframe_TileCnv(46.0, 10.0, 45.0, 12.0);  // north, west, south, east
  ExpectRegion(10.0, 46.0, 12.0, 45.0);
  SetDrawSizePanframe_TileCnv(200, 100);
  shift_TileCnv(50, 0);  // the map follows the pointer: the region moves west
  ExpectRegion(9.5, 46.0, 11.5, 45.0);
  shift_TileCnv(0, -20);
  ExpectRegion(9.5, 45.8, 11.5, 44.8);
  setZoom_TileCnv(2.0);
  ExpectRegion(10.0, 45.55, 11.0, 45.05);
  centering_TileCnv(47.0, 8.0);
  double lat = 0, lon = 0;
  getCenter_TileCnv(&lat, &lon);
  EXPECT_NEAR(lat, 47.0, 1e-12);
  EXPECT_NEAR(lon, 8.0, 1e-12);
  double x = 0, y = 0;
  EXPECT_EQ(Geocoord2Pixel_TileCnv(47.0, 8.0, &x, &y), 0);
  EXPECT_NEAR(x, 100.0, 1e-9);
  EXPECT_NEAR(y, 50.0, 1e-9);
  GrowPanframe_TileCnv(1.0);
  ExpandRectPanframe_TileCnv(400, 100);
  ExpectRegion(7.0, 47.5, 11.0, 46.5);
}

TEST_F(Exports, DrawWithoutMapZeroesTheRegionAndWritesZeroLengths) {
  Canvas drawn(200, 100), expected(200, 100);
  EXPECT_EQ(drawMap_TileCnv(drawn.cr, TileCnvRect{0, 0, 200, 100}), 0);
  ExpectRegion(0.0, 0.0, 0.0, 0.0);
  int32_t w = 0, h = 0;
  GetDrawSizePanframe(&w, &h);
  EXPECT_EQ(w, 200);
  EXPECT_EQ(h, 100);
  WriteLabel(expected.cr, 0.0, 100, 0);
  WriteLabel(expected.cr, 0.0, 0, 50);
  EXPECT_EQ(DifferentPixels(drawn, expected, 200, 100), 0);
  EXPECT_GT(DarkPixels(drawn, 100, 0, 200, 20), 0);
}

TEST_F(Exports, LoadSetsTheRegionToTheWholeMapAndFailuresUnloadIt) {
  PatternMap map;
  ASSERT_EQ(loadMapInfo_TileCnv(map.info.c_str()), 1);
  EXPECT_EQ(IsMapLoaded_TileCnv(), 1);
  ExpectRegion(10.0, 48.0, 11.0, 47.0);
  int32_t w = 0, h = 0;
  GetDrawSizePanframe(&w, &h);
  EXPECT_EQ(w, kMapWidth);
  EXPECT_EQ(h, kMapHeight);
  SetGeoCoordPanframe_TileCnv(1.0, 2.0, 0.0, 3.0);  // ignored with a map
  SetDrawSizePanframe_TileCnv(5, 5);
  ExpectRegion(10.0, 48.0, 11.0, 47.0);

  tv::test::MessageRecorder recorder;
  EXPECT_EQ(loadMapInfo_TileCnv(map.dir.write("bad.dat", "Tavrel XX\n").c_str()), 0);
  EXPECT_EQ(IsMapLoaded_TileCnv(), 0);
  ASSERT_EQ(recorder.messages().size(), 1u);
  EXPECT_EQ(recorder.messages()[0].second, "not a m_MapInfoFile.dat");

  EXPECT_EQ(loadMapInfo_TileCnv(map.dir.write("v0.dat", MapInfoText("png", 0)).c_str()), 1);
  EXPECT_EQ(IsMapLoaded_TileCnv(), 0);                        // accepted, but version 0 is no map
  EXPECT_EQ(loadMapInfo_TileCnv(map.dir.path().c_str()), 0);  // a folder cannot be read
  EXPECT_EQ(loadMapInfo_TileCnv(nullptr), 0);
}

TEST_F(Exports, VersionZeroFileKeepsTheScaledSizeAndZoomOfTheMapBefore) {
  PatternMap map;
  ASSERT_EQ(loadMapInfo_TileCnv(map.info.c_str()), 1);
  setZoom_TileCnv(0.5);  // the scaled map: 64 x 48
  ASSERT_EQ(loadMapInfo_TileCnv(map.dir.write("v0.dat", MapInfoText("png", 0)).c_str()), 1);
  EXPECT_EQ(IsMapLoaded_TileCnv(), 0);
  // Without a map the zoom is not applied: the draw size is the scaled map
  // before at its zoom, 64 x 0.5 by 48 x 0.5.
  int32_t w = 0, h = 0;
  GetDrawSizePanframe(&w, &h);
  EXPECT_EQ(w, kMapWidth / 4);
  EXPECT_EQ(h, kMapHeight / 4);
  ExpectRegion(10.0, 48.0, 11.0, 47.0);
}

TEST_F(Exports, DrawsTheMapWithItsTwoDistanceLabels) {
  PatternMap map;
  ASSERT_EQ(loadMapInfo_TileCnv(map.info.c_str()), 1);
  setDispOrigin_TileCnv(0, 0);  // loading leaves the view origin where it was
  const TileCnvRect rect{0, 0, 64, 64};
  Canvas drawn(64, 64), expected(64, 64);
  cairo_set_source_rgba(expected.cr, 0, 0, 0, 0);  // labels drawn invisible
  ASSERT_EQ(drawMap_TileCnv(expected.cr, rect), 1);
  ASSERT_EQ(drawMap_TileCnv(drawn.cr, rect), 1);
  EXPECT_EQ(drawn.At(20, 60), MapColour(20, 60));

  // The view: map pixels 0-64 of 128 across (10-10.5 E), 0-64 of 96 down (48 N to 47 1/3 N).
  const double south = 48.0 - 64.0 / 96.0;
  ExpectRegion(10.0, 48.0, 10.5, south);
  cairo_set_source_rgb(expected.cr, 0, 0, 0);
  WriteLabel(expected.cr, CalcDistance(48.0, 10.0, 48.0, 10.5, 0.0), 32, 0);
  WriteLabel(expected.cr, CalcDistance(48.0, 10.0, south, 10.0, 0.0), 0, 32);
  EXPECT_EQ(DifferentPixels(drawn, expected, 64, 64), 0);

  double x = 0, y = 0, lat = 0, lon = 0;
  EXPECT_EQ(Geocoord2Pixel_TileCnv(47.5, 10.25, &x, &y), 1);
  EXPECT_NEAR(x, 32.0, 1e-9);
  EXPECT_NEAR(y, 48.0, 1e-9);
  getCenter_TileCnv(&lat, &lon);
  EXPECT_NEAR(lat, (48.0 + south) / 2, 1e-12);
  EXPECT_NEAR(lon, 10.25, 1e-12);
}

TEST_F(Exports, DisplayPointAndOriginPlaceTheMapAndOffsetPixels) {
  PatternMap map;
  ASSERT_EQ(loadMapInfo_TileCnv(map.info.c_str()), 1);
  Canvas canvas(64, 64);
  setDispPoint_TileCnv(10, 20, 50, 60);  // map pixel (50, 60) at device (10, 20)
  ASSERT_EQ(drawMap_TileCnv(canvas.cr, TileCnvRect{0, 0, 64, 64}), 1);
  EXPECT_EQ(canvas.At(10, 20), MapColour(50, 60));
  EXPECT_EQ(canvas.At(40, 45), MapColour(80, 85));
  double x = 0, y = 0;
  Geocoord2Pixel_TileCnv(48.0 - 60.0 / 96.0, 10.0 + 50.0 / 128.0, &x, &y);  // map pixel (50, 60)
  EXPECT_NEAR(x, 10.0 - 40.0, 1e-9);  // the offset is taken off
  EXPECT_NEAR(y, 20.0 - 40.0, 1e-9);

  setDispOrigin_TileCnv(20, 10);
  ASSERT_EQ(drawMap_TileCnv(canvas.cr, TileCnvRect{0, 0, 64, 64}), 1);
  double lat = 0, lon = 0;
  Pixel2Geocoord_TileCnv(5, 6, &lat, &lon);  // device (5, 6) shows map pixel (25, 16)
  EXPECT_NEAR(lat, 48.0 - 16.0 / 96.0, 1e-12);
  EXPECT_NEAR(lon, 10.0 + 25.0 / 128.0, 1e-12);

  setDispOrigin_TileCnv(0, 0);
  centering_TileCnv(47.5, 10.5);  // map pixel (64, 48) to the middle of the last rectangle
  ASSERT_EQ(drawMap_TileCnv(canvas.cr, TileCnvRect{0, 0, 64, 64}), 1);
  EXPECT_EQ(canvas.At(32, 32), MapColour(64, 48));
}

TEST_F(Exports, AboveZoomOneTheOriginCountsZoomTimesAndTheOffsetOnce) {
  PatternMap map;
  ASSERT_EQ(loadMapInfo_TileCnv(map.info.c_str()), 1);
  setZoom_TileCnv(2.0);
  setDispOrigin_TileCnv(100, 50);
  Canvas canvas(64, 64);
  ASSERT_EQ(drawMap_TileCnv(canvas.cr, TileCnvRect{0, 0, 64, 64}), 1);
  // The drawn view: map pixels 100 to 132 across and 50 to 82 down, on 64 x
  // 64 device pixels. Pixel (0, 0) is 200 - 100 device pixels east and
  // 100 - 50 south of its corner: map pixel (150, 75).
  double lat = 0, lon = 0;
  Pixel2Geocoord_TileCnv(0, 0, &lat, &lon);
  EXPECT_NEAR(lon, 10.0 + 150.0 / 128.0, 1e-12);
  EXPECT_NEAR(lat, 48.0 - 75.0 / 96.0, 1e-12);
}

TEST_F(Exports, ZoomIsRefusedWhenTilesWouldVanish) {
  PatternMap map;
  ASSERT_EQ(loadMapInfo_TileCnv(map.info.c_str()), 1);
  setDispOrigin_TileCnv(0, 0);
  setZoom_TileCnv(0.01);  // 32 x 0.01 + 0.5 leaves no pixel
  Canvas canvas(64, 64);
  ASSERT_EQ(drawMap_TileCnv(canvas.cr, TileCnvRect{0, 0, 64, 64}), 1);
  EXPECT_EQ(canvas.At(60, 20), MapColour(60, 20));  // still zoom 1
  setZoom_TileCnv(0.5);
  ASSERT_EQ(drawMap_TileCnv(canvas.cr, TileCnvRect{0, 0, 64, 64}), 1);
  EXPECT_EQ(canvas.At(60, 20), MapColour(120, 40));
}

}  // namespace
