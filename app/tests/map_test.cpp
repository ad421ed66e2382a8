// tavrel map as a user runs it: the picture has the size asked for, shows the
// map's tiles and the flight where it is, from every flight file format; bad
// options give one line, a failure status and no picture.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tavrel_run.h"
#include "tv/testsupport.h"

namespace {

using tavrel::test::kSample;
using tavrel::test::RunResult;
using tavrel::test::Tavrel;

const std::string kMap = std::string(TAVREL_SOURCE_DIR) + "/examples/map/m_MapInfoFile.dat";

// A PNG file read back through cairo: 0xRRGGBB per pixel, row by row.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

Picture ReadPng(const std::string& path) {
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

// The flight is drawn in a strong red that the map's tiles do not use.
bool IsTrackRed(uint32_t rgb) {
  const int r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
  return r > 150 && g < 90 && b < 90;
}

// The box around the red pixels, in pixels; count 0 when there are none.
struct RedBox {
  int count = 0, left = 0, top = 0, right = -1, bottom = -1;
};

RedBox RedBoxOf(const Picture& p) {
  RedBox box{0, p.width, p.height, -1, -1};
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      if (!IsTrackRed(p.pixels[static_cast<size_t>(y * p.width + x)])) continue;
      ++box.count;
      box.left = std::min(box.left, x), box.right = std::max(box.right, x);
      box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

size_t ColourCount(const Picture& p) {
  return std::set<uint32_t>(p.pixels.begin(), p.pixels.end()).size();
}

// The flight alone fills the picture to 10 % of each side at equal ground
// scale; over the map it is centred at the map's own scale (a 495 pixel wide
// flight); the map alone shows tiles and no flight.
TEST(TavrelMapTest, DrawsTheMapAndTheFlightWhereTheyBelong) {
  tv::test::TempDir dir;
  const struct {
    const char* name;
    std::string args;
    int width, height;
    bool map, track;
  } cases[] = {
      {"flight alone", "--track " + kSample + " --size 400x300", 400, 300, false, true},
      {"map and flight", "--map " + kMap + " --track " + kSample + " --size 640x480", 640, 480,
       true, true},
      {"map alone", "--map " + kMap + " --size 320x200", 320, 200, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = dir.file("view.png");
    const RunResult r = Tavrel("map " + c.args + " --out " + out);
    ASSERT_EQ(r.status, 0) << r.out;
    const Picture p = ReadPng(out);
    ASSERT_EQ(p.width, c.width);
    ASSERT_EQ(p.height, c.height);
    EXPECT_GT(ColourCount(p), c.map ? 200u : 2u) << "tiles drawn";
    const RedBox box = RedBoxOf(p);
    if (!c.track) {
      EXPECT_EQ(box.count, 0);
      continue;
    }
    EXPECT_GT(box.count, 1000) << "a line along the whole flight";
    // Centred on the flight.
    EXPECT_NEAR(box.left + box.right, c.width, 8);
    EXPECT_NEAR(box.top + box.bottom, c.height, 8);
    const int span = box.right - box.left;
    if (c.map) {
      EXPECT_NEAR(span, 495, 8);  // 0.29 degrees of a 0.75 degree, 1280 pixel map
    } else {
      EXPECT_TRUE(span > 0.8 * c.width || box.bottom - box.top > 0.8 * c.height) << span;
    }
  }
}

// The same flight from a native or POT file is drawn where its IGC file is
// (POT positions are rounded to a tenth of an arc second, a few metres).
TEST(TavrelMapTest, EveryFlightFormatIsDrawnInTheSamePlace) {
  tv::test::TempDir dir;
  const std::string args = " --map " + kMap + " --size 320x240 --out ";
  ASSERT_EQ(Tavrel("map --track " + kSample + args + dir.file("igc.png")).status, 0);
  const RedBox expected = RedBoxOf(ReadPng(dir.file("igc.png")));
  ASSERT_GT(expected.count, 0);
  for (const char* ext : {".tvk", ".pot"}) {
    SCOPED_TRACE(ext);
    const std::string flight = dir.file(std::string("flight") + ext);
    ASSERT_EQ(Tavrel("convert " + kSample + " " + flight).status, 0);
    const RunResult r = Tavrel("map --track " + flight + args + dir.file("view.png"));
    ASSERT_EQ(r.status, 0) << r.out;
    const RedBox box = RedBoxOf(ReadPng(dir.file("view.png")));
    EXPECT_NEAR(box.left, expected.left, 1);
    EXPECT_NEAR(box.right, expected.right, 1);
    EXPECT_NEAR(box.top, expected.top, 1);
    EXPECT_NEAR(box.bottom, expected.bottom, 1);
    EXPECT_NEAR(box.count, expected.count, expected.count / 20);
  }
}

TEST(TavrelMapTest, BadOptionsGiveAFailureAndNoPicture) {
  tv::test::TempDir dir;
  const std::string out = " --out " + dir.file("view.png");
  const std::string flight = " --track " + kSample;
  const struct {
    std::string args, message;
  } cases[] = {
      {"map" + flight, "--out is required"},
      {"map" + out, "give --map, --track or both"},
      {"map" + flight + out + " --size 10x10", "--size wants WxH"},
      {"map" + flight + out + " --size 400", "--size wants WxH"},
      {"map" + flight + out + " --zoom 0", "--zoom wants a positive factor"},
      {"map" + flight + out + " --center 47", "--center wants LAT,LON"},
      {"map" + flight + out + " extra", "unexpected argument 'extra'"},
      {"map --track " + dir.file("missing.igc") + out, "no such file"},
      {"map --track " + dir.write("flight.txt", "x") + out, "not a track file this program reads"},
      {"map --map " + dir.write("m_MapInfoFile.dat", "not a map\n") + out,
       "cannot load or draw the map"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const RunResult r = Tavrel(c.args);
    EXPECT_EQ(r.status, 1);
    // The map's own message box may come first.
    EXPECT_NE(r.out.find("tavrel: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(dir.file("view.png")));
  }
}

}  // namespace
