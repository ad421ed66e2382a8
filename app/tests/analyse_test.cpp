// tavrel analyse and tavrel task as a user runs them: the sample flight's
// climbs and wind in the pilot's reading and in the library's own analysis
// (--exact), the JSON, SVG and PNG forms of both, a noisy generated flight,
// the worked task example, and a clear failure for bad input.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "flightgen/flightgen.h"
#include "picture.h"
#include "tavrel_run.h"
#include "tv/testsupport.h"

namespace {

using tavrel::test::FailedWithOneLine;
using tavrel::test::InZone;
using tavrel::test::kSample;
using tavrel::test::RunResult;
using tavrel::test::Tavrel;

// The sample flight was generated with four thermals in a 5 m/s west wind,
// and ends with one straight final glide. The library's own analysis
// (--exact) cuts that glide into pieces at the resolution of the file.
TEST(TavrelAnalyseTest, SampleFlightShowsItsFourClimbsAndTheWind) {
  struct Case {
    const char* options;
    const char* wind;
    const char* glides;
  } const kCases[] = {
      {"", "wind      5.0 m/s from 270 degrees\n", "glides    5\n"},
      {" --exact", "wind      5.0 m/s from 271 degrees\n", "glides    9\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.options);
    RunResult r = Tavrel("analyse " + kSample + c.options);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("time      2026-07-14 10:30:00 to 11:56:40 UTC, 1:26:40"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(c.wind), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("climbs    4\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.glides), std::string::npos) << r.out;
  }
}

TEST(TavrelAnalyseTest, JsonAndSvgForms) {
  struct Case {
    const char* options;
    const char* first_climb;
  } const kCases[] = {
      {"", "\"climbs\": [{\"start_index\": 434,"},
      {" --exact", "\"climbs\": [{\"start_index\": 433,"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.options);
    tv::test::TempDir dir;
    std::string svg = dir.file("flight.svg");
    RunResult r = Tavrel("analyse " + kSample + c.options + " --json --svg " + svg);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.rfind("{\"file\": ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\"flight_time_s\": 5200,"), std::string::npos);
    EXPECT_NE(r.out.find(c.first_climb), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "not one line";
    std::string picture = tv::test::ReadFile(svg);
    EXPECT_EQ(picture.rfind("<?xml", 0), 0u);
    EXPECT_NE(picture.find("climbs (4)"), std::string::npos);
    EXPECT_NE(picture.find("<polyline"), std::string::npos);
    EXPECT_NE(picture.find("</svg>\n"), std::string::npos);
  }
}

// The rectangles and the curve of an SVG chart, read back for comparison.
struct SvgRect {
  double x, y, w, h;
  std::string fill, stroke;
};

std::string AttributeOf(const std::string& element, const std::string& name) {
  const size_t at = element.find(" " + name + "=\"");
  if (at == std::string::npos) return "";
  const size_t from = at + name.size() + 3;
  return element.substr(from, element.find('"', from) - from);
}

std::vector<std::string> ElementsOf(const std::string& svg, const std::string& tag) {
  std::vector<std::string> out;
  for (size_t at = svg.find("<" + tag + " "); at != std::string::npos;
       at = svg.find("<" + tag + " ", at + 1)) {
    out.push_back(svg.substr(at, svg.find('>', at) - at));
  }
  return out;
}

std::vector<SvgRect> RectsOf(const std::string& svg) {
  std::vector<SvgRect> out;
  for (const std::string& e : ElementsOf(svg, "rect")) {
    out.push_back({std::atof(AttributeOf(e, "x").c_str()), std::atof(AttributeOf(e, "y").c_str()),
                   std::atof(AttributeOf(e, "width").c_str()),
                   std::atof(AttributeOf(e, "height").c_str()), AttributeOf(e, "fill"),
                   AttributeOf(e, "stroke")});
  }
  return out;
}

bool IsDark(uint32_t rgb) {
  return (rgb >> 16 & 0xFF) <= 0xA0 && (rgb >> 8 & 0xFF) <= 0xA0 && (rgb & 0xFF) <= 0xA0;
}

bool IsReddish(uint32_t rgb) {
  const int r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
  return r > g + 0x30 && r > b + 0x30;
}

// The PNG chart is the SVG chart drawn by cairo: every band and legend
// swatch of the SVG has its colour down the middle of the same place in the
// PNG, the frame of the plot is dark along its left side (the altitude
// axis), and the altitude curve passes through the SVG's points.
TEST(TavrelAnalyseTest, PngChartShowsWhatTheSvgShows) {
  tv::test::TempDir dir;
  const std::string svg = dir.file("flight.svg"), png = dir.file("flight.png");
  const RunResult r = Tavrel("analyse " + kSample + " --svg " + svg + " --png " + png);
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string chart = tv::test::ReadFile(svg);
  const tavrel::test::Picture p = tavrel::test::ReadPng(png);
  ASSERT_EQ(p.width, 1000);
  ASSERT_EQ(p.height, 420);
  const std::vector<SvgRect> rects = RectsOf(chart);
  const struct {
    const char* name;
    const char* fill;
    uint32_t rgb;
    size_t count;  // bands and the legend's swatch
  } kBands[] = {
      {"climbs", "#cdeccb", 0xcdeccb, 4 + 1},
      {"glides", "#dbe8f7", 0xdbe8f7, 5 + 1},
  };
  for (const auto& band : kBands) {
    SCOPED_TRACE(band.name);
    size_t seen = 0;
    for (const SvgRect& rect : rects) {
      if (rect.fill != band.fill) continue;
      ++seen;
      const int x = static_cast<int>(rect.x + rect.w / 2);
      const int y0 = static_cast<int>(std::ceil(rect.y)),
                y1 = static_cast<int>(rect.y + rect.h) - 1;
      EXPECT_GE(p.Count(band.rgb, x, y0, x, y1), (y1 - y0 + 1) * 3 / 4) << "at x " << x;
    }
    EXPECT_EQ(seen, band.count);
  }
  const auto frame =
      std::find_if(rects.begin(), rects.end(), [](const SvgRect& s) { return s.fill == "none"; });
  ASSERT_NE(frame, rects.end());
  EXPECT_EQ(frame->stroke, "#333333");
  const int axis = static_cast<int>(frame->x);
  for (int y = static_cast<int>(frame->y) + 1; y < frame->y + frame->h; ++y) {
    ASSERT_TRUE(IsDark(p.At(axis - 1, y)) || IsDark(p.At(axis, y))) << "y " << y;
  }
  const std::vector<std::string> curves = ElementsOf(chart, "polyline");
  ASSERT_EQ(curves.size(), 1u);
  std::istringstream points(AttributeOf(curves[0], "points"));
  double x = 0, y = 0;
  char comma = 0;
  for (int n = 0; points >> x >> comma >> y; ++n) {
    if (n % 100 != 0) continue;
    bool found = false;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx)
        found = found || IsReddish(p.At(static_cast<int>(x) + dx, static_cast<int>(y) + dy));
    }
    EXPECT_TRUE(found) << "curve at " << x << "," << y;
  }
}

// A flight file whose name is no XML and no UTF-8 still gives both pictures:
// the name is escaped in a well-formed SVG and drawn with U+FFFD for the
// stray byte;
// a picture that cannot be written is a failure.
TEST(TavrelAnalyseTest, PicturesOfAnyFileNameAndUnwritablePictures) {
  tv::test::TempDir dir;
  const std::string flight = dir.write("a&b\xff.igc", tv::test::ReadFile(kSample));
  const std::string svg = dir.file("flight.svg"), png = dir.file("flight.png");
  RunResult r = Tavrel("analyse '" + flight + "' --svg " + svg + " --png " + png);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(tv::test::ReadFile(svg).find("a&amp;b\xEF\xBF\xBD.igc: altitude over time"),
            std::string::npos);
  EXPECT_TRUE(tavrel::test::WellFormed(svg));
  EXPECT_EQ(tavrel::test::ReadPng(png).width, 1000);
  // Pictures are written as every file is: into a replacement put in place
  // when whole, so a FIFO is refused instead of blocking, and a link keeps
  // leading to the picture.
  const std::string fifo = dir.file("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string behind = dir.write("behind", "old"), link = dir.file("link");
  ASSERT_EQ(::symlink(behind.c_str(), link.c_str()), 0);
  for (const char* option : {" --svg ", " --png "}) {
    SCOPED_TRACE(option);
    const std::string missing = dir.file("no/such/folder/flight");
    const std::pair<std::string, std::string> failures[] = {
        {missing, "no such file or directory"},
        {fifo, "not a regular file"},
    };
    for (const auto& [target, reason] : failures) {
      SCOPED_TRACE(target);
      // The report is printed before the picture is written.
      r = Tavrel("analyse " + kSample + option + target);
      EXPECT_EQ(r.status, 1);
      const std::string line = "\ntavrel: cannot write '" + target + "': " + reason + "\n";
      EXPECT_EQ(r.out.size() - r.out.rfind(line), line.size()) << r.out;
    }
    r = Tavrel("analyse " + kSample + option + link);
    ASSERT_EQ(r.status, 0) << r.out;
    struct stat st;
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_NE(tv::test::ReadFile(behind), "old");
  }
}

// A generated flight of three thermals and four glides in a 5 m/s west
// wind, logged every second with 3 m of GPS noise: the default reading
// finds what was flown, while the library's analysis of the raw points
// takes the noise for circling everywhere.
TEST(TavrelAnalyseTest, NoisyFlightReadsAsFlownUnlessExact) {
  flightgen::Params p;
  p.wind_speed = 5.0;
  p.wind_from = 270.0;
  p.position_noise = 3.0;
  p.duration = 5097;
  p.thermals = {{47.02695, 11.0079, 3.0, 2800.0, 1},
                {47.06288, 10.9921, 2.5, 2900.0, 1},
                {47.09881, 11.00527, 3.5, 3000.0, 1}};
  tv::test::TempDir dir;
  const std::string file = dir.write("noisy.igc", flightgen::ToIgc(p, flightgen::Generate(p)));
  RunResult r = Tavrel("analyse " + file);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("wind      5.0 m/s from 270 degrees\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("climbs    3\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("glides    4\n"), std::string::npos) << r.out;
  r = Tavrel("analyse " + file + " --exact");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("climbs    3\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("glides    0\n"), std::string::npos) << r.out;
}

// Two minutes of straight flight give no wind: the reading says so, in
// text and as a JSON null; the library reports its 0 m/s from 90 degrees.
TEST(TavrelAnalyseTest, FlightWithoutCirclingHasNoWind) {
  std::string igc = "AXXX\r\nHFDTE140726\r\n";
  for (int i = 0; i < 120; ++i) {
    char b[64];  // 8 thousandths of a minute east (about 10 m) a second, 1 m down
    std::snprintf(b, sizeof b, "B10%02d%02d4700000N011%05dEA%05d%05d\r\n", i / 60, i % 60, i * 8,
                  2000 - i, 2000 - i);
    igc += b;
  }
  tv::test::TempDir dir;
  const std::string file = dir.write("straight.igc", igc);
  struct Case {
    const char* options;
    const char* wind;
  } const kCases[] = {
      {"", "wind      unknown: the glider never circled\n"},
      {" --json", "\"wind\": null,"},
      {" --exact", "wind      0.0 m/s from 90 degrees\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.options);
    RunResult r = Tavrel("analyse " + file + c.options);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(c.wind), std::string::npos) << r.out;
  }
}

// The same flight as a native file and as a POT file, both written on a
// machine west of Greenwich, has the same points at the same UTC times. The
// native file keeps every position, so the analysis is the same too; POT
// positions are rounded to a tenth of an arc second, which shifts the
// analysis a little.
TEST(TavrelAnalyseTest, EveryFlightFormatGivesTheSameAnalysisInUtc) {
  tv::test::TempDir dir;
  const RunResult igc = Tavrel("analyse " + kSample + " --json");
  ASSERT_EQ(igc.status, 0) << igc.out;
  // From the track index to the flight time, and from there to the end.
  const auto facts = [](const std::string& json, bool all) {
    const size_t from = json.find("\"track\""), to = json.find("\"total_distance_m\"");
    return json.substr(from, all ? std::string::npos : to - from);
  };
  for (const auto& [ext, lossless] : {std::pair{".igc", true}, {".tvk", true}, {".pot", false}}) {
    SCOPED_TRACE(ext);
    const std::string file = dir.file(std::string("flight") + ext);
    ASSERT_EQ(Tavrel("convert " + kSample + " " + file, InZone("America/Los_Angeles")).status, 0);
    const RunResult text = Tavrel("analyse " + file);
    ASSERT_EQ(text.status, 0) << text.out;
    EXPECT_NE(text.out.find("time      2026-07-14 10:30:00 to 11:56:40 UTC, 1:26:40"),
              std::string::npos)
        << text.out;
    const RunResult json = Tavrel("analyse " + file + " --json");
    ASSERT_EQ(json.status, 0) << json.out;
    EXPECT_EQ(facts(json.out, lossless), facts(igc.out, lossless));
  }
}

// A log with a fix 3 degrees off and a clock that jumps six hours ahead and
// back: the pilot's totals leave both out (its six good fixes span 25 s and
// 250 m), where every point as logged would make 341 km in 12 s.
TEST(TavrelAnalyseTest, SpikesStayOutOfTheTotals) {
  const std::string file = tv::test::SharedData("igc/example.igc");
  TV_SKIP_IF_EMPTY(file);
  const RunResult r = Tavrel("analyse " + tavrel::test::ShellQuoted(file));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("time      2001-07-16 16:02:45 to 16:03:10 UTC, 0:00:25\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("distance  0.25 km, average speed 35.5 km/h\n"), std::string::npos) << r.out;
}

// A GPX track whose points lack times (all of them, or all but one) holds
// the store's zero time: neither analysis can time the flight, and both
// refuse it with one line instead of a duration of minus 300000 hours.
TEST(TavrelAnalyseTest, PointsWithoutTimesAreRefused) {
  const auto gpx = [](int timed) {
    std::string text =
        "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\" "
        "xmlns=\"http://www.topografix.com/GPX/1/1\">\n<trk><trkseg>\n";
    for (int i = 0; i < 3; ++i) {
      text += "<trkpt lat=\"47.00" + std::to_string(i) + "\" lon=\"11.0\"><ele>2000</ele>";
      if (i < timed) text += "<time>2026-07-14T10:30:0" + std::to_string(i) + "Z</time>";
      text += "</trkpt>\n";
    }
    return text + "</trkseg></trk>\n</gpx>\n";
  };
  tv::test::TempDir dir;
  for (int timed : {0, 1}) {
    const std::string file = dir.write("untimed" + std::to_string(timed) + ".gpx", gpx(timed));
    for (const char* options : {"", " --exact"}) {
      SCOPED_TRACE(file + options);
      EXPECT_TRUE(FailedWithOneLine(Tavrel("analyse " + file + options),
                                    "has points without a time to analyse"));
      const RunResult json = Tavrel("analyse " + file + options + " --json");
      EXPECT_EQ(json.status, 1);
      EXPECT_NE(json.out.find("\"error\": \"track 0 of '" + file +
                              "' has points without a time to analyse\"}\n"),
                std::string::npos)
          << json.out;
    }
  }
  const std::string timed = dir.write("timed.gpx", gpx(3));
  EXPECT_EQ(Tavrel("analyse " + timed).status, 0);
}

TEST(TavrelAnalyseTest, BadInputFailsWithOneLine) {
  tv::test::TempDir dir;
  const std::string kCases[] = {
      "analyse " + dir.file("missing.igc"),
      "analyse " + dir.write("empty.igc", ""),
      "analyse " + dir.write("nofix.igc", "AXXX\r\nHFDTE010120\r\nBshort\r\n"),
      "analyse " + dir.write("damaged.tvk", "TAVREL\x08"),
      "analyse " + kSample + " --segment 2",
      "analyse " + kSample + " --track 1",
      "analyse " + kSample + " --segment x",
      "analyse",
  };
  for (const std::string& args : kCases) {
    SCOPED_TRACE(args);
    EXPECT_TRUE(FailedWithOneLine(Tavrel(args)));
  }
}

TEST(TavrelTaskTest, WorkedExampleAndBadTurnpoints) {
  RunResult r = Tavrel("task 46.0,8.5 46.0,8.0 46.5,7.9");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("axis      227.18 degrees"), std::string::npos) << r.out;
  r = Tavrel("task 46,7 46,8,400 46.5,8.5");
  EXPECT_NE(r.out.find("passes 32372 m from turnpoint 2"), std::string::npos) << r.out;
  const char* kBad[] = {"task 46,7 46,8", "task 46,7x 46,8 46,9", "task 46,7,400,3 46,8 46,9",
                        "task 95,7 46,8 46,9", "task 46,7,-1 46,8 46,9"};
  for (const char* args : kBad) {
    SCOPED_TRACE(args);
    EXPECT_TRUE(FailedWithOneLine(Tavrel(args)));
  }
}

}  // namespace
