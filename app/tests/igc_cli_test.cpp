// tavrel info and tavrel convert on IGC files as a user runs them: every real
// flight log converts to the native file and back with all its fixes, and a
// missing, empty or damaged file gives one clear line and a failure status.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tavrel_run.h"
#include "tv/testsupport.h"

namespace {

using tavrel::test::FailedWithOneLine;
using tavrel::test::InZone;
using tavrel::test::RunResult;
using tavrel::test::Tavrel;

std::string Quoted(const std::string& path) {
  return "'" + path + "'";
}

// Number of lines of a text that start with a B.
size_t BRecords(const std::string& text) {
  size_t n = text.rfind('B', 0) == 0;
  for (size_t at = text.find("\nB"); at != std::string::npos; at = text.find("\nB", at + 1)) ++n;
  return n;
}

TEST(TavrelIgcTest, EveryFlightLogConvertsToTheNativeFileAndBack) {
  const auto files = tv::test::SharedDataFiles("igc", ".igc");
  if (files.empty()) GTEST_SKIP() << "shared data absent";
  tv::test::TempDir dir;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    RunResult info = Tavrel("info " + Quoted(file));
    EXPECT_EQ(0, info.status) << info.out;
    const std::string tvk = dir.file("flight.tvk");
    const std::string igc = dir.file("flight.igc");
    RunResult toNative = Tavrel("convert " + Quoted(file) + " " + Quoted(tvk));
    ASSERT_EQ(0, toNative.status) << toNative.out;
    RunResult back = Tavrel("convert " + Quoted(tvk) + " " + Quoted(igc));
    ASSERT_EQ(0, back.status) << back.out;
    EXPECT_EQ(BRecords(tv::test::ReadFile(file)), BRecords(tv::test::ReadFile(igc)));
    RunResult again = Tavrel("info " + Quoted(igc));
    EXPECT_EQ(0, again.status) << again.out;
  }
}

// IGC times are UTC whatever the machine's zone: a flight across midnight
// UTC read on a machine nine hours east of Greenwich.
TEST(TavrelIgcTest, TimesAreUtcInAnyZone) {
  const std::string file = tv::test::SharedData("igc/new_zealand.igc");
  TV_SKIP_IF_EMPTY(file);
  if (!std::filesystem::exists("/usr/share/zoneinfo/Asia/Tokyo")) GTEST_SKIP() << "no zone data";
  for (const char* zone : {"UTC", "Asia/Tokyo", "America/New_York"}) {
    SCOPED_TRACE(zone);
    RunResult info = Tavrel("info " + Quoted(file), InZone(zone));
    ASSERT_EQ(0, info.status) << info.out;
    EXPECT_NE(std::string::npos,
              info.out.find("time      2009-11-06 23:48:08 to 2009-11-07 04:08:30 UTC"))
        << info.out;
  }
}

TEST(TavrelIgcTest, BadFilesGiveOneClearLineAndFailure) {
  tv::test::TempDir dir;
  struct Case {
    const char* name;
    std::string path;
  } cases[] = {
      {"missing", dir.file("missing.igc")},
      {"empty", dir.write("empty.igc", "")},
      {"damaged",
       dir.write("damaged.igc", "AXXX\r\nB12345\r\nB12X4564530000N00730000E\r\n\x01\x02")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& command :
         {"info " + Quoted(c.path), "convert " + Quoted(c.path) + " " + dir.file("out.tvk")}) {
      EXPECT_TRUE(FailedWithOneLine(Tavrel(command), c.path)) << "names the file";
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.tvk")));
  }
}

}  // namespace
