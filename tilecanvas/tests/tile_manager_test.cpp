/*
 * Tests MapTileManager: how a zoom sets the scaled tile size and the cache of tiles around the
 * screen, how tile indices and tile files are found, how scrolling carries sub-pixel remainders,
 * and how Draw fills a device rectangle. The drawing tests load the PatternMap fixture, whose
 * tiles are 32 pixels wide (five cache columns, tiles -1 to 3, on a 64-pixel screen), and compare
 * sampled device pixels with MapColour of the map pixel they must show. Tests that need missing
 * tiles call RemoveTiles after a first Draw, so a later blank pixel shows that the files were read
 * again.
 */
#include "tile_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "map_fixture.h"

namespace {

using tilecanvas::MapTileManager;
using namespace tilecanvas::test;

// A map of 10 x 8 tiles of 256 x 256 pixels whose tile files do not exist.
std::string BigMapInfo(const tv::test::TempDir& dir, const char* tileWidth = "256") {
  // Only the tile width field takes the argument; a non-numeric text such as "; none" gives a map
  // whose tile width is 0.
  return dir.write(
      "m_MapInfoFile.dat",
      std::string("Tavrel CE\n100\npng\n10\n8\n48\n10\n47\n11\n") + tileWidth + "\n256\n24\n");
}

// 10 x 8 tiles of 256 x 256 pixels.
constexpr tilecanvas::Grid kBigGrid{10, 8, 256, 256, 2560, 2048};

// At zoom 0.5 the tile is 128 pixels: 1024 / 128 = 8 columns, plus two is 10, made odd is 11, and
// 11 x 128 = 1408. Zoom 2 keeps 256-pixel tiles, so magnifying is left to drawing. The map width
// scales the map's pixels, not columns times tile: 2560 x 0.002 gives 5, where ten 1-pixel tiles
// would give 10.
TEST(TileGrid, CacheHoldsAnOddNumberOfTilesTwoMoreThanTheScreen) {
  struct Case {
    double zoom;
    int32_t tile, columns, rows, cacheWidth, cacheHeight, mapWidth;
  } cases[] = {
      {1.0, 256, 7, 5, 1792, 1280, 2560},  {0.5, 128, 11, 9, 1408, 1152, 1280},
      {2.0, 256, 7, 5, 1792, 1280, 2560},  {0.25, 64, 19, 15, 1216, 960, 640},
      {0.002, 1, 1027, 771, 1027, 771, 5},  // 256 x 0.002 + 0.5 keeps one pixel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    tilecanvas::ZoomGrid g{};
    ASSERT_TRUE(tilecanvas::GridAtZoom(kBigGrid, 1024, 768, c.zoom, &g));
    EXPECT_EQ(g.scaled.tileWidth, c.tile);
    EXPECT_EQ(g.scaled.tileHeight, c.tile);
    EXPECT_EQ(g.scaled.columns, 10);
    EXPECT_EQ(g.cacheColumns, c.columns);
    EXPECT_EQ(g.cacheRows, c.rows);
    EXPECT_EQ(g.cacheWidth, c.cacheWidth);
    EXPECT_EQ(g.cacheHeight, c.cacheHeight);
    EXPECT_EQ(g.scaled.mapWidth, c.mapWidth);
  }
}

// 256 x 0.001 + 0.5 is under 1, so the tile would round to 0 pixels; NaN, infinity, zero and
// negative zooms fail as well, and a failure leaves the output grid and the manager's zoom as they
// were.
TEST(TileGrid, RefusesZoomsThatLeaveATileUnderOnePixel) {
  for (double f : {0.0, -1.0, 0.001, double(NAN), double(INFINITY)}) {
    SCOPED_TRACE(f);
    tilecanvas::ZoomGrid g{};
    EXPECT_FALSE(tilecanvas::GridAtZoom(kBigGrid, 1024, 768, f, &g));
    EXPECT_EQ(g.cacheColumns, 0);  // untouched
  }
  tv::test::TempDir dir;
  MapTileManager m(1024, 768);
  EXPECT_FALSE(m.SetZoom(0.5));  // no map
  ASSERT_TRUE(m.LoadMapInfo(BigMapInfo(dir).c_str()));
  EXPECT_FALSE(m.SetZoom(0.001));
  EXPECT_EQ(m.zoom(), 1.0);

  // A map whose tile width is 0 loads but cannot be drawn.
  ASSERT_TRUE(m.LoadMapInfo(BigMapInfo(dir, "; none").c_str()));
  Canvas canvas(64, 64);
  // The zero-width map is refused at drawing time, with false, not at loading.
  EXPECT_FALSE(m.Draw(canvas.cr, TileCnvRect{0, 0, 64, 64}));
}

// The index is row x 10 + column on the 10-column map, so (3, 2) gives 23; a column outside 0 to 9
// or a row outside 0 to 7 gives -1.
TEST(TileGrid, IndexesTilesRowByRowInsideTheGrid) {
  tv::test::TempDir dir;
  MapTileManager m(1024, 768);
  ASSERT_TRUE(m.LoadMapInfo(BigMapInfo(dir).c_str()));
  struct Case {
    int32_t column, row, index;
  } cases[] = {{3, 2, 23},  {0, 0, 0},   {9, 7, 79}, {10, 0, -1},
               {0, -1, -1}, {-1, 3, -1}, {0, 8, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
    EXPECT_EQ(m.TileIndex(c.column, c.row), c.index);
  }
}

// The tile file name is the index, a dot and the extension exactly as the map info writes it, so
// only "png" matches the files 0.png to 11.png; a loaded Dib is the caller's to free with
// DibDelete.
TEST(TileFiles, ExtensionChoosesTheReader) {
  struct Case {
    const char* extension;
    bool loads;
  } cases[] = {{"png", true}, {"PNG", false}, {"Png", false}, {"jpg", false}, {"bmp", false}};
  PatternMap map;  // tiles are written as 0.png ... 11.png
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    MapTileManager m(64, 64);
    ASSERT_TRUE(m.LoadMapInfo(map.dir.write("x.dat", MapInfoText(c.extension)).c_str()));
    Dib* dib = m.LoadTile(5);
    EXPECT_EQ(dib != nullptr, c.loads);  // the name keeps the case as written
    DibDelete(dib);
    EXPECT_EQ(m.LoadTile(-1), nullptr);
    EXPECT_EQ(m.LoadTile(12), nullptr);  // no such file
  }
}

// The bitmap covers one pixel of tile 0, so only device pixel (0, 0) takes its colour and the rest
// of the tile stays blank.
TEST(TileFiles, BitmapTilesAreRead) {
  PatternMap map;
  // tile 0 as a 1 x 1 24-bit bitmap file, dark blue
  std::string bmp("BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0", 30);
  bmp += std::string(24, '\0') + std::string("\x80\0\0\0", 4);
  map.dir.write("0.BMP", bmp);
  MapTileManager m(64, 64);
  ASSERT_TRUE(m.LoadMapInfo(map.dir.write("b.dat", MapInfoText("BMP")).c_str()));
  Dib* dib = m.LoadTile(0);
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(dib->bits[0], 0x80);
  DibDelete(dib);
  Canvas canvas(64, 64);
  ASSERT_TRUE(m.Draw(canvas.cr, TileCnvRect{0, 0, 64, 64}));
  EXPECT_EQ(canvas.At(0, 0), 0x000080u);
  EXPECT_EQ(canvas.At(1, 0), kWhite);   // beyond the small bitmap: blank
  EXPECT_EQ(canvas.At(40, 0), kWhite);  // tile 1 has no .BMP file
}

// Scroll moves the view origin against its arguments, divided by the zoom: Scroll(10, -5) at zoom
// 1 gives (-10, 5). At zoom 4 each Scroll(2, 0) is half a map pixel, and the part that does not
// make a whole move is carried into later calls.
TEST(Scrolling, KeepsRemaindersAtZoomAboveOne) {
  PatternMap map;
  MapTileManager m(64, 64);
  ASSERT_TRUE(m.LoadMapInfo(map.info.c_str()));
  m.Scroll(10, -5);
  EXPECT_EQ(m.viewOrigin().x, -10);
  EXPECT_EQ(m.viewOrigin().y, 5);
  m.setViewOrigin({0, 0});
  ASSERT_TRUE(m.SetZoom(4.0));
  const int32_t expected[] = {0, 0, -2, -2, -2, -4};
  for (int32_t x : expected) {
    m.Scroll(2, 0);
    EXPECT_EQ(m.viewOrigin().x, x);
  }
  m.Scroll(0, -3);  // -0.75: kept
  EXPECT_EQ(m.viewOrigin().y, 0);
  m.Scroll(0, -3);  // -1.5 rounds away from zero to -2
  EXPECT_EQ(m.viewOrigin().y, 2);
}

// Draws the pattern map through a manager with a 64 x 64 screen and checks
// every device pixel against the map pixel it must show.
class Drawing : public ::testing::Test {
 protected:
  PatternMap map;
  MapTileManager m{64, 64};
  void SetUp() override { ASSERT_TRUE(m.LoadMapInfo(map.info.c_str())); }

  // Samples every third device pixel of `r`. Above zoom 1 the view is a block of round(w / zoom)
  // map pixels, raised to minBlock, stretched over w device pixels; below zoom 1 the origin counts
  // scaled pixels, so the scaled pixel times 1 / zoom is the map pixel. At most four mismatches
  // are reported.
  void ExpectView(Canvas& canvas, const TileCnvRect& r, double zoom, int minBlock = 16) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    const tilecanvas::Point o = m.viewOrigin();
    double sx = 1.0, sy = 1.0;  // map pixels per device pixel
    if (zoom > 1.0) {
      sx = std::max<int>(int(w / zoom + 0.5), minBlock) / double(w);
      sy = std::max<int>(int(h / zoom + 0.5), minBlock) / double(h);
    }
    const double shrink = zoom < 1.0 ? 1.0 / zoom : 1.0;
    int wrong = 0;
    for (int y = 0; y < h; y += 3)
      for (int x = 0; x < w; x += 3) {
        const int64_t mx = o.x + int64_t(std::floor((x + 0.5) * sx));
        const int64_t my = o.y + int64_t(std::floor((y + 0.5) * sy));
        const uint32_t want = MapColour(int64_t(mx * shrink), int64_t(my * shrink));
        if (canvas.At(r.left + x, r.top + y) != want && ++wrong < 5)
          ADD_FAILURE() << "device " << x << "," << y << " map " << mx << "," << my;
      }
  }
};

// Pixel (2, 2) lies left of and above the rectangle {8, 4, 72, 68}, so it must keep the canvas's
// white.
TEST_F(Drawing, AtZoomOneCopiesMapPixelsFromTheViewOrigin) {
  for (tilecanvas::Point origin : {tilecanvas::Point{0, 0}, {10, 20}, {-40, 70}, {100, -5}}) {
    SCOPED_TRACE(testing::Message() << origin.x << "," << origin.y);
    m.setViewOrigin(origin);
    Canvas canvas(80, 80);
    ASSERT_TRUE(m.Draw(canvas.cr, TileCnvRect{8, 4, 72, 68}));
    ExpectView(canvas, TileCnvRect{8, 4, 72, 68}, 1.0);
    EXPECT_EQ(canvas.At(2, 2), kWhite);  // outside the rectangle: untouched
  }
}

// Origin (4, 6) counts half-size pixels, so device (0, 0) must show map pixel (8, 12) of the
// full-size tiles.
TEST_F(Drawing, BelowOneShrinksTilesOnceInTheCache) {
  ASSERT_TRUE(m.SetZoom(0.5));
  m.setViewOrigin({4, 6});
  Canvas canvas(64, 64);
  ASSERT_TRUE(m.Draw(canvas.cr, TileCnvRect{0, 0, 64, 64}));
  ExpectView(canvas, TileCnvRect{0, 0, 64, 64}, 0.5);
}

// Device (63, 63) maps to floor(63.5 x 0.5) = 31 past origin (20, 10), hence map (51, 41).
TEST_F(Drawing, AboveOneMagnifiesTheVisibleBlock) {
  ASSERT_TRUE(m.SetZoom(2.0));
  m.setViewOrigin({20, 10});
  Canvas canvas(64, 64);
  ASSERT_TRUE(m.Draw(canvas.cr, TileCnvRect{0, 0, 64, 64}));  // a 32 x 32 block
  ExpectView(canvas, TileCnvRect{0, 0, 64, 64}, 2.0);
  EXPECT_EQ(canvas.At(0, 0), MapColour(20, 10));
  EXPECT_EQ(canvas.At(63, 63), MapColour(51, 41));
}

// 800 / 100 rounds to 8, raised to 16, so sx = 0.02: device x 799 gives floor(799.5 x 0.02) = 15,
// map 45, and x 400 gives 8, map 38.
TEST_F(Drawing, HugeZoomMagnifiesNoLessThanSixteenPixels) {
  MapTileManager m(800, 600);  // the drawing rectangle fits the screen
  ASSERT_TRUE(m.LoadMapInfo(map.info.c_str()));
  ASSERT_TRUE(m.SetZoom(100.0));
  m.setViewOrigin({30, 30});
  Canvas canvas(800, 600);
  ASSERT_TRUE(m.Draw(canvas.cr, TileCnvRect{0, 0, 800, 600}));  // 8 x 6 would be too small
  EXPECT_EQ(canvas.At(0, 0), MapColour(30, 30));
  EXPECT_EQ(canvas.At(799, 599), MapColour(45, 45));
  EXPECT_EQ(canvas.At(400, 300), MapColour(38, 38));
}

// The first draw at origin (0, 0) caches map pixels -32 to 127 each way. Origin 80 needs pixels up
// to 143, past the cache, so the tiles are read again and come out blank.
TEST_F(Drawing, PansInsideTheCacheWithoutReadingTilesAndRebuildsBeyond) {
  Canvas canvas(64, 64);
  ASSERT_TRUE(m.Draw(canvas.cr, TileCnvRect{0, 0, 64, 64}));  // the cache: tiles -1 to 3 across
  map.RemoveTiles();
  m.Scroll(-20, -10);  // view origin (20, 10): still inside the cache
  ASSERT_TRUE(m.Draw(canvas.cr, TileCnvRect{0, 0, 64, 64}));
  ExpectView(canvas, TileCnvRect{0, 0, 64, 64}, 1.0);
  m.setViewOrigin({-32, 10});  // the cache's left edge
  ASSERT_TRUE(m.Draw(canvas.cr, TileCnvRect{0, 0, 64, 64}));
  ExpectView(canvas, TileCnvRect{0, 0, 64, 64}, 1.0);
  m.setViewOrigin({80, 10});  // past the cache's right edge: the tile files are read again
  ASSERT_TRUE(m.Draw(canvas.cr, TileCnvRect{0, 0, 64, 64}));
  EXPECT_EQ(canvas.At(10, 10), kWhite);  // they are gone: blank tiles
}

// SetZoom drops the cache even when the zoom is unchanged, so the next draw reads the deleted
// files.
TEST_F(Drawing, AZoomDropsTheCache) {
  Canvas canvas(64, 64);
  ASSERT_TRUE(m.Draw(canvas.cr, TileCnvRect{0, 0, 64, 64}));
  map.RemoveTiles();
  ASSERT_TRUE(m.SetZoom(1.0));
  ASSERT_TRUE(m.Draw(canvas.cr, TileCnvRect{0, 0, 64, 64}));
  EXPECT_EQ(canvas.At(10, 10), kWhite);
}

// The pattern map's top-left is 10 E, 48 N, with 128 map pixels per degree across and 96 down:
// origin (32, 24) gives west 10 + 32 / 128 = 10.25 and north 48 - 24 / 96 = 47.75. At zoom 2 the
// view holds 32 x 24 map pixels, so east becomes 10.5.
TEST_F(Drawing, ComputesTheViewRectangleFromTheOrigin) {
  m.setViewOrigin({32, 24});
  Canvas canvas(64, 48);
  ASSERT_TRUE(m.Draw(canvas.cr, TileCnvRect{0, 0, 64, 48}));
  EXPECT_DOUBLE_EQ(m.viewRect().west, 10.25);
  EXPECT_DOUBLE_EQ(m.viewRect().east, 10.75);
  EXPECT_DOUBLE_EQ(m.viewRect().north, 47.75);
  EXPECT_DOUBLE_EQ(m.viewRect().south, 47.25);
  ASSERT_TRUE(m.SetZoom(2.0));
  ASSERT_TRUE(m.Draw(canvas.cr, TileCnvRect{0, 0, 64, 48}));
  EXPECT_DOUBLE_EQ(m.viewRect().east, 10.5);
  EXPECT_DOUBLE_EQ(m.viewRect().south, 47.5);
}

// CenterOn takes half of the last drawing rectangle off the point's map pixel: before any draw
// that rectangle is empty, and after a 64 x 64 draw (64, 48) gives (32, 16).
TEST_F(Drawing, CentresAPointInTheRectangle) {
  m.CenterOn(47.5, 10.5);           // map pixel (64, 48)
  EXPECT_EQ(m.viewOrigin().x, 64);  // the last drawing rectangle is still empty
  Canvas canvas(64, 64);
  ASSERT_TRUE(m.Draw(canvas.cr, TileCnvRect{0, 0, 64, 64}));
  m.CenterOn(47.5, 10.5);
  EXPECT_EQ(m.viewOrigin().x, 32);
  EXPECT_EQ(m.viewOrigin().y, 16);
  ASSERT_TRUE(m.Draw(canvas.cr, TileCnvRect{0, 0, 64, 64}));
  EXPECT_EQ(canvas.At(32, 32), MapColour(64, 48));
}

}  // namespace
