// tavrel info and tavrel convert as a user runs them: the sample flight
// through the native file and back, and one-line failures for bad input.
#include <gtest/gtest.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tavrel_run.h"
#include "tv/testsupport.h"

namespace {

using tavrel::test::FailedWithOneLine;
using tavrel::test::kSample;
using tavrel::test::RunResult;
using tavrel::test::Tavrel;

// The tests also run in zones far from UTC; were the zone's data missing,
// the zone would fall back to UTC and those runs would prove nothing.
TEST(TavrelZone, TheNamedZoneIsInForce) {
  const char* zone = std::getenv("TZ");
  tzset();
  if (zone != nullptr && std::string(zone) != "UTC") {
    EXPECT_NE(timezone, 0) << zone;
  }
}

TEST(TavrelInfoConvert, SampleFlightThroughTheNativeFileAndBack) {
  tv::test::TempDir dir;
  const std::string tvk = dir.file("flight.tvk"), igc = dir.file("again.igc");
  const std::string summary =
      "tracks: 1\ntrack 0 \"IGC TRACK\": 5201 points, 1 segments\n"
      "  time      2026-07-14 10:30:00 to 2026-07-14 11:56:40 UTC, 1:26:40\n";
  const RunResult info = Tavrel("info " + kSample);
  ASSERT_EQ(info.status, 0) << info.out;
  EXPECT_NE(info.out.find(summary), std::string::npos) << info.out;
  ASSERT_EQ(Tavrel("convert " + kSample + " " + tvk).status, 0);
  ASSERT_EQ(Tavrel("convert " + tvk + " " + igc).status, 0);
  for (const std::string& f : {tvk, igc}) {
    const RunResult again = Tavrel("info " + f);
    ASSERT_EQ(again.status, 0) << again.out;
    // Same points, times and distance as the original.
    EXPECT_EQ(again.out.substr(again.out.find('\n') + 1), info.out.substr(info.out.find('\n') + 1));
  }
}

TEST(TavrelInfoConvert, BadInputGivesOneLineAndFailure) {
  tv::test::TempDir dir;
  const auto folder = [&dir](const std::string& name) {
    std::filesystem::create_directory(dir.file(name));
    return dir.file(name);
  };
  const struct {
    std::string args, message;
  } cases[] = {
      {"info " + dir.file("missing.igc"), "no such file"},
      {"info " + folder("folder.igc"), "cannot open '" + dir.file("folder.igc") + "': a folder"},
      {"convert " + kSample + " " + folder("out.igc"),
       "cannot write '" + dir.file("out.igc") + "': a folder"},
      {"convert " + kSample + " " + dir.file("none/out.igc"),
       "cannot write '" + dir.file("none/out.igc") + "' as an IGC file"},
      {"info " + dir.write("empty.tvk", ""), "the file is empty"},
      {"info " + dir.write("bad.tvk", "TAVREX and more bytes"), "not a valid native track file"},
      {"info " + dir.write("bad.igc", "nothing here\r\n"), "not a valid IGC file"},
      {"info " + dir.write("x.doc", "x"), "not a track file this program reads"},
      {"convert " + kSample + " " + dir.file("out.doc"), "not a track file this program writes"},
      {"convert " + kSample + " " + dir.file("w.igc") + " --waypoints",
       "this format carries no waypoints"},
      {"convert " + kSample + " " + dir.file("w.pot") + " --waypoints --routes",
       "exclude each other"},
      {"info", "usage: tavrel info FILE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_TRUE(FailedWithOneLine(Tavrel(c.args), c.message));
  }
}

}  // namespace
