// tavrel map as a user runs it: the picture has the size asked for, shows the
// map's tiles and the flight where it is, from every flight file format; bad
// options give one line, a failure status and no picture.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "flightgen/flightgen.h"
#include "picture.h"
#include "tavrel_run.h"
#include "tv/testsupport.h"

namespace {

using tavrel::test::kSample;
using tavrel::test::Picture;
using tavrel::test::ReadPng;
using tavrel::test::RunResult;
using tavrel::test::Tavrel;

const std::string kMap = std::string(TAVREL_SOURCE_DIR) + "/examples/map/m_MapInfoFile.dat";

// The colours of the flight's line, from strong sink to strong climb, as
// the KML writer's legend names them.
constexpr uint32_t kClassColours[] = {0x0030b0, 0x50a0ff, 0x78c878, 0xffe600, 0xff8c00, 0xe60000};
constexpr uint32_t kSinkOneToThree = kClassColours[1], kClimbOneToThree = kClassColours[4],
                   kClimbOverThree = kClassColours[5];
constexpr uint32_t kTakeoffGreen = 0x00c000, kLandingMagenta = 0xd000d0;
constexpr uint32_t kBlack = 0x000000, kWhite = 0xffffff;

// The line's colours and the marks at its ends.
bool IsFlightColour(uint32_t rgb) {
  return rgb == kTakeoffGreen || rgb == kLandingMagenta ||
         std::find(std::begin(kClassColours), std::end(kClassColours), rgb) !=
             std::end(kClassColours);
}

// The box around the flight: the pixels of its colours that lie within 3
// pixels of each other in sets of at least 100 (a line broken by a mark
// hangs together, the legend's swatches and symbols of at most 80 pixels 10
// apart do not); count 0 when there are none.
struct TrackBox {
  int count = 0, left = 0, top = 0, right = -1, bottom = -1;
};

TrackBox TrackBoxOf(const Picture& p) {
  constexpr size_t kLeast = 100;
  constexpr int kReach = 3;
  TrackBox box{0, p.width, p.height, -1, -1};
  std::vector<char> seen(p.pixels.size(), 0);
  for (int y0 = 0; y0 < p.height; ++y0) {
    for (int x0 = 0; x0 < p.width; ++x0) {
      if (seen[static_cast<size_t>(y0 * p.width + x0)] || !IsFlightColour(p.At(x0, y0))) continue;
      std::vector<std::pair<int, int>> part{{x0, y0}};
      seen[static_cast<size_t>(y0 * p.width + x0)] = 1;
      for (size_t i = 0; i < part.size(); ++i) {
        for (int dy = -kReach; dy <= kReach; ++dy) {
          for (int dx = -kReach; dx <= kReach; ++dx) {
            const int x = part[i].first + dx, y = part[i].second + dy;
            if (!IsFlightColour(p.At(x, y)) || seen[static_cast<size_t>(y * p.width + x)]) continue;
            seen[static_cast<size_t>(y * p.width + x)] = 1;
            part.push_back({x, y});
          }
        }
      }
      if (part.size() < kLeast) continue;
      for (const auto& [x, y] : part) {
        ++box.count;
        box.left = std::min(box.left, x), box.right = std::max(box.right, x);
        box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
      }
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
    const TrackBox box = TrackBoxOf(p);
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
  const TrackBox expected = TrackBoxOf(ReadPng(dir.file("igc.png")));
  ASSERT_GT(expected.count, 0);
  for (const char* ext : {".tvk", ".pot"}) {
    SCOPED_TRACE(ext);
    const std::string flight = dir.file(std::string("flight") + ext);
    ASSERT_EQ(Tavrel("convert " + kSample + " " + flight).status, 0);
    const RunResult r = Tavrel("map --track " + flight + args + dir.file("view.png"));
    ASSERT_EQ(r.status, 0) << r.out;
    const TrackBox box = TrackBoxOf(ReadPng(dir.file("view.png")));
    EXPECT_NEAR(box.left, expected.left, 1);
    EXPECT_NEAR(box.right, expected.right, 1);
    EXPECT_NEAR(box.top, expected.top, 1);
    EXPECT_NEAR(box.bottom, expected.bottom, 1);
    EXPECT_NEAR(box.count, expected.count, expected.count / 20);
  }
}

// A generated flight in a 5 m/s west wind, sinking 2 m/s on its glides:
// a climb of 4 m/s in the first thermal and of 1.5 m/s in the second, and
// the climbs and the take-off and landing as analyse and info report them.
struct GeneratedFlight {
  tv::test::TempDir dir;
  std::string file;
  flightgen::Flight truth;
  std::vector<std::pair<int, int>> climbs;  // fix indices, as analyse --json gives them
  int takeoff = -1, landing = -1;           // fix indices, as info gives them

  GeneratedFlight() {
    flightgen::Params p;
    p.sink = 2.0;
    p.duration = 2400;
    p.thermals = {{47.0, 11.04, 6.0, 2800.0, 0}, {47.03, 11.08, 3.5, 2600.0, 0}};
    truth = flightgen::Generate(p);
    file = dir.write("flight.igc", flightgen::ToIgc(p, truth));
    const std::string json = Tavrel("analyse " + file + " --json").out;
    const size_t end = json.find("\"glides\":");
    for (size_t at = json.find("\"start_index\": "); at < end;
         at = json.find("\"start_index\": ", at + 1)) {
      const int start = std::atoi(json.c_str() + at + 15);
      const int last = std::atoi(json.c_str() + json.find("\"end_index\": ", at) + 13);
      climbs.push_back({start, last});
    }
    const std::string info = Tavrel("info " + file).out;
    const size_t point = info.find("take-off");
    if (point != std::string::npos) {
      takeoff = std::atoi(info.c_str() + info.find("(point ", point) + 7);
      landing = std::atoi(info.c_str() + info.find("(point ", info.find("landing", point)) + 7);
    }
  }
  const flightgen::Fix& Fix(int index) const { return truth.fixes[static_cast<size_t>(index)]; }
  // The fix in the middle of the ground truth's n-th episode of a phase.
  int Middle(flightgen::Phase phase, int n) const {
    for (const flightgen::Episode& e : truth.episodes) {
      if (e.phase == phase && n-- == 0) {
        return static_cast<int>((e.start + e.end) / 2 - truth.fixes.front().utc);
      }
    }
    return -1;
  }
};

// The sample map's scale: 1280 pixels for 0.75 degree of longitude, 1024 for
// 0.4 degree of latitude; a view of W x H pixels centred on (lat, lon).
struct MapView {
  int width, height;
  double lat, lon, zoom;
  double X(double longitude) const { return width / 2.0 + (longitude - lon) * zoom * 1280 / 0.75; }
  double Y(double latitude) const { return height / 2.0 - (latitude - lat) * zoom * 1024 / 0.4; }
  std::string Args() const {
    return " --map " + kMap + " --size " + std::to_string(width) + "x" + std::to_string(height) +
           " --center " + std::to_string(lat) + "," + std::to_string(lon) + " --zoom " +
           std::to_string(zoom);
  }
  // Ground metres of a pixel across, on the sphere of the distance library.
  double MetresPerPixel() const {
    return 6378137.0 * M_PI / 180 * std::cos(lat * M_PI / 180) / (zoom * 1280 / 0.75);
  }
};

// Whether a colour lies within a pixel of (x, y).
bool Near(const Picture& p, double x, double y, uint32_t rgb) {
  const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
  return p.Count(rgb, cx - 1, cy - 1, cx + 1, cy + 1) > 0;
}

// The flight's line has the colour of its climb or sink where the glider
// climbed and sank, the marks lie where info says it took off and landed,
// and each climb of analyse has its number on a black disc just above it.
TEST(TavrelMapTest, FlightIsColouredByClimbAndSinkAndMarked) {
  const GeneratedFlight g;
  ASSERT_EQ(g.climbs.size(), 3u);
  ASSERT_GT(g.takeoff, 0);
  ASSERT_GT(g.landing, g.takeoff);
  const MapView view{640, 480, 47.02, 11.06, 2.0};
  tv::test::TempDir dir;
  const std::string out = dir.file("view.png");
  const RunResult r = Tavrel("map --track " + g.file + view.Args() + " --out " + out);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find(", track, 3 climbs, "), std::string::npos) << r.out;
  const Picture p = ReadPng(out);
  ASSERT_EQ(p.width, view.width);
  using flightgen::Phase;
  const struct {
    const char* name;
    int fix;
    uint32_t colour;
  } cases[] = {
      {"first glide, sinking 2 m/s", g.Middle(Phase::kGlide, 0), kSinkOneToThree},
      {"first climb, 4 m/s", g.Middle(Phase::kClimb, 0), kClimbOverThree},
      {"second climb, 1.5 m/s", g.Middle(Phase::kClimb, 1), kClimbOneToThree},
      {"take-off", g.takeoff, kTakeoffGreen},
      {"landing", g.landing, kLandingMagenta},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GE(c.fix, 0);
    const flightgen::Fix& f = g.Fix(c.fix);
    EXPECT_TRUE(Near(p, view.X(f.lon), view.Y(f.lat), c.colour))
        << std::hex << p.At(static_cast<int>(view.X(f.lon)), static_cast<int>(view.Y(f.lat)));
  }
  for (size_t k = 0; k < g.climbs.size(); ++k) {
    SCOPED_TRACE("climb " + std::to_string(k + 1));
    double sumX = 0, top = p.height;
    for (int i = g.climbs[k].first; i <= g.climbs[k].second; ++i) {
      sumX += view.X(g.Fix(i).lon);
      top = std::min(top, view.Y(g.Fix(i).lat));
    }
    const int x = static_cast<int>(sumX / (g.climbs[k].second - g.climbs[k].first + 1));
    const int y = static_cast<int>(top) - 13;  // the disc's centre, 9 pixels round
    EXPECT_GT(p.Count(kBlack, x - 6, y - 6, x + 6, y + 6), 40) << "a black disc";
    EXPECT_GT(p.Count(kWhite, x - 4, y - 5, x + 4, y + 5), 3) << "a white number on it";
  }
}

// The corner of a picture a box of w x h pixels lies in, 8 pixels from the edges.
enum Corner { kTopRight, kTopLeft, kBottomRight, kBottomLeft };

struct Region {
  int x0, y0, x1, y1;
};

Region CornerRegion(const Picture& p, Corner c, int w, int h) {
  const bool right = c == kTopRight || c == kBottomRight;
  const bool bottom = c == kBottomRight || c == kBottomLeft;
  const int x0 = right ? p.width - 8 - w : 8, y0 = bottom ? p.height - 8 - h : 8;
  return {x0, y0, x0 + w - 1, y0 + h - 1};
}

// The legend shows all six colours of the line; the flight shows fewer.
bool HoldsTheLegend(const Picture& p, Corner c) {
  const Region r = CornerRegion(p, c, 180, 140);
  for (uint32_t rgb : kClassColours) {
    if (p.Count(rgb, r.x0, r.y0, r.x1, r.y1) == 0) return false;
  }
  return true;
}

// The longest row of black pixels in a corner, where the scale bar lies.
int LongestBlackRun(const Picture& p, Corner c) {
  const Region r = CornerRegion(p, c, 260, 50);
  int longest = 0;
  for (int y = r.y0; y <= r.y1; ++y) {
    for (int x = r.x0, run = 0; x <= r.x1; ++x) {
      run = p.At(x, y) == kBlack ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  }
  return longest;
}

// The legend takes the first of the top right, top left, bottom right and
// bottom left corners where the flight leaves the most room, the scale bar
// the freer bottom corner (the left one first); the bar shows the longest
// round length that is at most a quarter of the width and 160 pixels long.
TEST(TavrelMapTest, LegendAndScaleBarKeepClearOfTheFlight) {
  const GeneratedFlight g;
  const struct {
    const char* name;
    MapView view;
    Corner legend, bar;
    double metres;
    const char* label;
  } cases[] = {
      {"flight in the middle", {640, 480, 47.02, 11.06, 2.0}, kTopRight, kBottomLeft, 2000, "2 km"},
      {"wider view", {640, 480, 47.02, 11.06, 1.0}, kTopRight, kBottomLeft, 5000, "5 km"},
      {"far out", {640, 480, 47.02, 11.06, 0.5}, kTopRight, kBottomLeft, 10000, "10 km"},
      {"narrow picture", {400, 400, 47.02, 11.06, 1.0}, kTopRight, kBottomLeft, 2000, "2 km"},
      {"flight in the top right",
       {640, 480, 46.988, 11.0, 2.0},
       kTopLeft,
       kBottomLeft,
       2000,
       "2 km"},
      {"flight in the bottom left",
       {640, 480, 47.04, 11.094, 2.0},
       kTopRight,
       kBottomRight,
       2000,
       "2 km"},
  };
  tv::test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = dir.file("view.png");
    const RunResult r = Tavrel("map --track " + g.file + c.view.Args() + " --out " + out);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(std::string(", scale bar ") + c.label + "\n"), std::string::npos) << r.out;
    const Picture p = ReadPng(out);
    for (Corner corner : {kTopRight, kTopLeft, kBottomRight, kBottomLeft}) {
      EXPECT_EQ(HoldsTheLegend(p, corner), corner == c.legend) << "corner " << corner;
    }
    const Corner otherBar = c.bar == kBottomLeft ? kBottomRight : kBottomLeft;
    EXPECT_NEAR(LongestBlackRun(p, c.bar), c.metres / c.view.MetresPerPixel(), 2);
    EXPECT_LT(LongestBlackRun(p, otherBar), 30);
  }
}

// Without a map the flight is drawn alone, with its legend and scale bar.
TEST(TavrelMapTest, FlightAloneHasItsLegendAndScaleBar) {
  tv::test::TempDir dir;
  const std::string out = dir.file("view.png");
  const RunResult r = Tavrel("map --track " + kSample + " --size 600x400 --out " + out);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find(", track, 4 climbs, scale bar 5 km\n"), std::string::npos) << r.out;
  const Picture p = ReadPng(out);
  int legends = 0;
  for (Corner corner : {kTopRight, kTopLeft, kBottomRight, kBottomLeft})
    legends += HoldsTheLegend(p, corner);
  EXPECT_EQ(legends, 1);
  EXPECT_GT(std::max(LongestBlackRun(p, kBottomLeft), LongestBlackRun(p, kBottomRight)), 40);
}

// A flight of one place still gets a view around it with a scale bar; a
// flight without times is drawn in one grey, without legend or marks.
TEST(TavrelMapTest, OnePlaceAndNoTimesStillMakeAPicture) {
  tv::test::TempDir dir;
  const auto gpx = [&dir](const std::string& name, int points, bool timed) {
    std::string text =
        "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\" "
        "xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg>\n";
    for (int i = 0; i < points; ++i) {
      text += "<trkpt lat=\"" + std::string(points > 1 ? "47.0" + std::to_string(i) : "47.0") +
              "\" lon=\"11.0\"><ele>" + std::to_string(2000 - 100 * i) + "</ele>";
      if (timed) text += "<time>2026-07-14T10:0" + std::to_string(i) + ":00Z</time>";
      text += "</trkpt>\n";
    }
    return dir.write(name, text + "</trkseg></trk></gpx>\n");
  };
  const std::string out = dir.file("view.png");
  const RunResult one =
      Tavrel("map --track " + gpx("one.gpx", 1, true) + " --size 400x300 --out " + out);
  ASSERT_EQ(one.status, 0) << one.out;
  EXPECT_NE(one.out.find(", scale bar "), std::string::npos) << one.out;
  Picture p = ReadPng(out);
  EXPECT_TRUE(Near(p, 200, 150, kTakeoffGreen) || Near(p, 200, 150, kLandingMagenta));

  const RunResult untimed =
      Tavrel("map --track " + gpx("untimed.gpx", 5, false) + " --size 400x300 --out " + out);
  ASSERT_EQ(untimed.status, 0) << untimed.out;
  EXPECT_NE(untimed.out.find(", track, 0 climbs, scale bar "), std::string::npos) << untimed.out;
  p = ReadPng(out);
  EXPECT_GT(p.Count(0x606060, 0, 0, 399, 299), 100);
  EXPECT_EQ(p.Count(kTakeoffGreen, 0, 0, 399, 299), 0);
  EXPECT_EQ(p.Count(kLandingMagenta, 0, 0, 399, 299), 0);
  for (Corner corner : {kTopRight, kTopLeft, kBottomRight, kBottomLeft})
    EXPECT_FALSE(HoldsTheLegend(p, corner)) << corner;
}

TEST(TavrelMapTest, BadOptionsGiveAFailureAndNoPicture) {
  tv::test::TempDir dir;
  const std::string out = " --out " + dir.file("view.png");
  const std::string flight = " --track " + kSample;
  const std::string fifo = dir.file("pipe.png");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string args, message;
  } cases[] = {
      {"map" + flight, "--out is required"},
      {"map" + out, "give --map, --track or both"},
      {"map" + flight + out + " --size 10x10", "--size wants WxH"},
      {"map" + flight + out + " --size 400", "--size wants WxH"},
      {"map" + flight + out + " --size 960x480x3", "--size wants WxH"},
      {"map" + flight + out + " --zoom 0", "--zoom wants a factor from 0.01 to 100"},
      {"map" + flight + out + " --zoom inf", "--zoom wants a factor from 0.01 to 100"},
      {"map" + flight + out + " --zoom 1e9", "--zoom wants a factor from 0.01 to 100"},
      {"map" + flight + out + " --zoom 1.5x", "--zoom wants a factor from 0.01 to 100"},
      {"map" + flight + out + " --zoom", "--zoom wants a value"},
      {"map" + flight + out + " --zoom=", "--zoom wants a value, not an empty one"},
      {"map" + flight + out + " --center 47", "--center wants LAT,LON"},
      {"map" + flight + out + " --center nan,11", "--center wants LAT,LON"},
      {"map" + flight + out + " --center 91,11", "--center wants LAT,LON"},
      {"map" + flight + out + " extra", "unexpected argument 'extra'"},
      {"map --track " + dir.write("mine.igc", "x") + " --out " + dir.file("mine.igc"),
       "is the file read with it"},
      {"map --track " + dir.file("missing.igc") + out, "no such file"},
      {"map --track " + dir.write("flight.txt", "x") + out, "not a track file this program reads"},
      {"map --map " + dir.write("m_MapInfoFile.dat", "not a map\n") + out,
       "cannot load or draw the map"},
      {"map" + flight + " --out " + dir.file("none/view.png"),
       "cannot write '" + dir.file("none/view.png") + "': no such file or directory"},
      {"map" + flight + " --out " + fifo, "cannot write '" + fifo + "': not a regular file"},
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
