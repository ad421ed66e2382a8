// tavrel trim as a user runs it: a flight logged once a second with two
// minutes on the ground before take-off and after landing keeps ten points
// either side of the flight and its last point, in every output format.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tavrel_run.h"
#include "tv/testsupport.h"

namespace {

using tavrel::test::FailedWithOneLine;
using tavrel::test::RunResult;
using tavrel::test::Tavrel;

// 841 fixes from 10:00:00 UTC: at rest until 10:02:00 (points 0-120), north
// at about 30 km/h until 10:12:00 (points 121-720), at rest until 10:14:00.
std::string GroundTimeFlight() {
  std::string igc = "AXXX\r\nHFDTE140726\r\n";
  int north = 0;  // thousandths of a minute of latitude (1.852 m)
  for (int t = 0; t <= 840; ++t) {
    if (t > 120 && t <= 720) north += t % 2 ? 4 : 5;
    char fix[64];
    std::snprintf(fix, sizeof fix, "B10%02d%02d47%05dN01100000EA0100001000\r\n", t / 60, t % 60,
                  north);
    igc += fix;
  }
  return igc;
}

TEST(TavrelTrimTest, DropsTheStandingStillPointsAroundTheFlight) {
  tv::test::TempDir dir;
  const std::string flight = dir.write("ground.igc", GroundTimeFlight());
  const RunResult before = Tavrel("info " + flight);
  ASSERT_EQ(before.status, 0) << before.out;
  ASSERT_NE(before.out.find("841 points"), std::string::npos) << before.out;
  // Take-off at point 121, landing at point 721: points 111 to 731 and 840.
  for (const char* ext : {".tvk", ".igc", ".pot"}) {
    SCOPED_TRACE(ext);
    const std::string out = dir.file(std::string("trimmed") + ext);
    const RunResult trim = Tavrel("trim " + flight + " " + out);
    ASSERT_EQ(trim.status, 0) << trim.out;
    EXPECT_EQ(trim.out, "track 0: 622 of 841 points kept\n");
    const RunResult after = Tavrel("info " + out);
    ASSERT_EQ(after.status, 0) << after.out;
    EXPECT_NE(
        after.out.find(": 622 points, 1 segments\n"
                       "  time      2026-07-14 10:01:51 to 2026-07-14 10:14:00 UTC, 0:12:09\n"),
        std::string::npos)
        << after.out;
    // The dropped points stood still: the distance flown is the same.
    const auto distance = [](const std::string& info) {
      return info.substr(info.find("  distance"), info.find(" km along") - info.find("  distance"));
    };
    EXPECT_EQ(distance(after.out), distance(before.out));
  }
}

TEST(TavrelTrimTest, BadUseGivesOneLineAndNoFile) {
  tv::test::TempDir dir;
  const std::string flight = dir.write("ground.igc", GroundTimeFlight());
  const struct {
    std::string args, message;
  } cases[] = {
      {"trim " + flight, "usage: tavrel trim IN OUT"},
      {"trim " + dir.file("missing.igc") + " " + dir.file("out.tvk"), "no such file"},
      {"trim " + flight + " " + dir.file("out.doc"), "not a track file this program writes"},
      {"trim " + flight + " " + dir.file("no/such/folder/out.tvk"), "cannot write"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_TRUE(FailedWithOneLine(Tavrel(c.args), c.message));
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.tvk")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.doc")));
}

}  // namespace
