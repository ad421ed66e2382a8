// tavrel analyse and tavrel task as a user runs them: the sample flight's
// climbs and wind in the pilot's reading and in the library's own analysis
// (--exact), the JSON and SVG forms of both, a noisy generated flight, the
// worked task example, and a clear failure for bad input.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "flightgen/flightgen.h"
#include "tavrel_run.h"
#include "tv/testsupport.h"

namespace {

using tavrel::test::FailedWithOneLine;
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
      {"", "\"climbs\": [{\"start_index\": 435,"},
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
    ASSERT_EQ(Tavrel("convert " + kSample + " " + file, "America/Los_Angeles").status, 0);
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
