// tavrel analyse and tavrel task as a user runs them: the sample flight's
// climbs and wind, the JSON and SVG forms, the worked task example, and a
// clear failure for bad input.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tavrel_run.h"
#include "trackvault/trackvault.h"
#include "tv/testsupport.h"

namespace {

using tavrel::test::Tavrel;
using RunResult = tavrel::test::RunResult;

const std::string kSample = std::string(TAVREL_SOURCE_DIR) + "/examples/sample.igc";

// The sample flight was generated with four thermals in a 5 m/s west wind.
TEST(TavrelAnalyseTest, SampleFlightShowsItsFourClimbsAndTheWind) {
  RunResult r = Tavrel("analyse " + kSample);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("time      2026-07-14 10:30:00 to 11:56:40 UTC, 1:26:40"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("wind      5.0 m/s from 271 degrees"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("climbs    4\n"), std::string::npos) << r.out;
}

TEST(TavrelAnalyseTest, JsonAndSvgForms) {
  tv::test::TempDir dir;
  std::string svg = dir.file("flight.svg");
  RunResult r = Tavrel("analyse " + kSample + " --json --svg " + svg);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.rfind("{\n  \"file\": ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\"flight_time_s\": 5200,"), std::string::npos);
  EXPECT_NE(r.out.find("\"climbs\": [\n    {\"start_index\": 433,"), std::string::npos);
  EXPECT_EQ(r.out.back(), '\n');
  std::string picture = tv::test::ReadFile(svg);
  EXPECT_EQ(picture.rfind("<?xml", 0), 0u);
  EXPECT_NE(picture.find("climbs (4)"), std::string::npos);
  EXPECT_NE(picture.find("<polyline"), std::string::npos);
  EXPECT_NE(picture.find("</svg>\n"), std::string::npos);
}

TEST(TavrelAnalyseTest, NativeTrackFileGivesTheSameAnalysis) {
  tv::test::TempDir dir;
  std::string native = dir.file("sample.tvk");
  ASSERT_EQ(ReadIGCFile_TVTK(kSample.c_str(), TVTK_KIND_TRACKS), 1);
  ASSERT_EQ(Save_TVTK(native.c_str()), 1);
  RunResult a = Tavrel("analyse " + kSample + " --json");
  RunResult b = Tavrel("analyse " + native + " --json");
  ASSERT_EQ(b.status, 0) << b.out;
  // Everything after the file name is the same.
  EXPECT_EQ(a.out.substr(a.out.find("\"track\"")), b.out.substr(b.out.find("\"track\"")));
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
    RunResult r = Tavrel(args);
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.out.rfind("tavrel: ", 0), 0u) << r.out;
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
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
    r = Tavrel(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.rfind("tavrel: ", 0), 0u) << r.out;
  }
}

}  // namespace
