// The project's sample map (examples/map) drawn as a host draws it.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "map_fixture.h"
#include "pixload/pixload.h"
#include "tile_manager.h"
#include "tilecanvas/tilecanvas.h"

namespace {

using tilecanvas::MapTileManager;
using tilecanvas::test::Canvas;

const std::string kDir = TV_SOURCE_DIR "/examples/map/";
constexpr int kTile = 256, kColumns = 5, kRows = 4;

// Pixels of the map as the tile files hold them, read tile by tile.
class SampleMapPixels {
 public:
  ~SampleMapPixels() {
    for (auto& [index, dib] : tiles_) DibDelete(dib);
  }
  uint32_t At(int64_t x, int64_t y) {
    if (x < 0 || y < 0 || x >= kColumns * kTile || y >= kRows * kTile) return 0xFFFFFF;
    const int index = int(y / kTile * kColumns + x / kTile);
    Dib*& dib = tiles_[index];
    if (!dib && !IFReadPNG((kDir + std::to_string(index) + ".png").c_str(), &dib, nullptr, nullptr,
                           nullptr))
      return 0xDEADBE;
    const uint8_t* p = dib->bits + (kTile - 1 - y % kTile) * dib->stride + x % kTile * 3;
    return uint32_t(p[2]) << 16 | p[1] << 8 | p[0];
  }

 private:
  std::map<int, Dib*> tiles_;
};

class SampleMap : public ::testing::Test {
 protected:
  void SetUp() override {
    FILE* f = std::fopen((kDir + "m_MapInfoFile.dat").c_str(), "rb");
    if (!f) GTEST_SKIP() << "sample map absent";
    std::fclose(f);
  }
  // Device pixels of a 640 x 480 view against the map pixels they show.
  void ExpectView(MapTileManager& m, Canvas& canvas, int scale) {
    const tilecanvas::Point o = m.viewOrigin();
    for (int y = 0; y < 480; y += 37)
      for (int x = 0; x < 640; x += 41) {
        SCOPED_TRACE(testing::Message() << "device " << x << "," << y);
        ASSERT_EQ(canvas.At(x, y), pixels.At((o.x + x) * scale, (o.y + y) * scale));
      }
  }
  SampleMapPixels pixels;
};

TEST_F(SampleMap, DrawsAtTwoZoomsAndAfterAPan) {
  MapTileManager m(1920, 1080);
  ASSERT_TRUE(m.LoadMapInfo((kDir + "m_MapInfoFile.dat").c_str()));
  const TileCnvRect rect{0, 0, 640, 480};
  Canvas canvas(640, 480);
  ASSERT_TRUE(m.Draw(canvas.cr, rect));
  m.CenterOn(47.0, 11.075);  // the middle of the sample flight
  ASSERT_TRUE(m.Draw(canvas.cr, rect));
  EXPECT_EQ(m.viewOrigin().x, int(0.375 / 0.75 * 1280) - 320);
  EXPECT_EQ(m.viewOrigin().y, int(0.2 / 0.4 * 1024) - 240);
  ExpectView(m, canvas, 1);

  m.Scroll(300, -200);  // towards the north-west corner, past the cache's margin
  ASSERT_TRUE(m.Draw(canvas.cr, rect));
  ExpectView(m, canvas, 1);

  ASSERT_TRUE(m.SetZoom(0.5));
  m.CenterOn(47.0, 11.075);
  ASSERT_TRUE(m.Draw(canvas.cr, rect));
  EXPECT_EQ(m.viewOrigin().x, 320 - 320);
  ExpectView(m, canvas, 2);
}

TEST_F(SampleMap, LabelsStandAtTheTopMiddleAndTheLeftMiddle) {
  ASSERT_EQ(loadMapInfo_TileCnv((kDir + "m_MapInfoFile.dat").c_str()), 1);
  setZoom_TileCnv(1.0);
  setDispOrigin_TileCnv(0, 0);
  const TileCnvRect rect{0, 0, 640, 480};
  Canvas labelled(640, 480), bare(640, 480);
  ASSERT_EQ(drawMap_TileCnv(labelled.cr, rect), 1);
  centering_TileCnv(47.0, 11.075);
  ASSERT_EQ(drawMap_TileCnv(labelled.cr, rect), 1);
  cairo_set_source_rgba(bare.cr, 0, 0, 0, 0);  // the same view, labels invisible
  ASSERT_EQ(drawMap_TileCnv(bare.cr, rect), 1);
  // Pixels the labels changed, inside and outside their two boxes.
  int top = 0, left = 0, elsewhere = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      if (labelled.At(x, y) == bare.At(x, y)) continue;
      if (x >= 320 && x < 420 && y < 20)
        ++top;
      else if (x < 100 && y >= 240 && y < 260)
        ++left;
      else
        ++elsewhere;
    }
  EXPECT_GT(top, 20);   // "xx.xxkm" right of and below the top middle
  EXPECT_GT(left, 20);  // and right of and below the left middle
  EXPECT_EQ(elsewhere, 0);
  double lat = 0, lon = 0;
  getCenter_TileCnv(&lat, &lon);
  EXPECT_NEAR(lat, 47.0, 0.001);
  EXPECT_NEAR(lon, 11.075, 0.001);
  EXPECT_EQ(loadMapInfo_TileCnv("/nonexistent"), 0);  // leaves no map to the next test
}

}  // namespace
