// The IGC reader: the kind of every line, and the fixes of whole files as
// the import hands them to the store (times, segments, line ends, limits).
#include "igc/igc_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "store_fixture.h"
#include "tv/platform.h"
#include "tv/testsupport.h"

namespace {

using tv::igc::IgcReader;
using tv::test::MessageRecorder;
using tv::test::TempDir;

// Unix time of the Garmin epoch; Unix seconds minus this give the Garmin seconds the store
// reports.
constexpr int64_t kGarminEpoch = 631065600;
constexpr int64_t kUnix20091106 = 1257465600;  // 2009-11-06 00:00:00 UTC

// A B record at hh:mm:ss with a fixed position.
std::string B(const char* hhmmss) {
  // A 35-byte record whose pressure and GNSS altitudes are both 1000 m.
  return std::string("B") + hhmmss + "4530000N00730000EA0100001000";
}

// One imported point: Garmin UTC seconds (the store's offset is 0, so these
// are the reader's times), segment number and altitude (metres).
struct Fix {
  int64_t time;
  int16_t segment;
  double altitude;
};

// Imports a file written from `text` into an empty store with offset 0 and
// returns its points (none when the import fails).
std::vector<Fix> LoadText(const std::string& text) {
  // Clears before and after, so each call starts from an empty store and leaves none behind.
  // Offset 0 makes the store's Garmin times equal to the reader's.
  StoreTest::Clear();
  SetTimezoneOffset_TVTK(0);
  TempDir dir;
  std::vector<Fix> fixes;
  // Any result other than 1 gives an empty list.
  if (ReadIGCFile_TVTK(dir.write("f.igc", text).c_str(), TVTK_KIND_TRACKS) != 1) return fixes;
  for (int32_t p = 0; p < GetTrackDataCount_TVTK(0); ++p) {
    double lat = 0, lon = 0, alt = 0;
    const int16_t segment = GetTrackPosition_TVTK(0, p, &lat, &lon, &alt);
    fixes.push_back({int64_t{GetTrackGarminUTC_TVTK(0, p)}, segment, alt});
  }
  StoreTest::Clear();
  return fixes;
}

std::string Join(const std::vector<std::string>& lines, const char* end = "\r\n") {
  std::string text;
  // The end text follows every line, the last included.
  for (const std::string& line : lines) text += line + end;
  return text;
}

// A date line counts in its short and long forms. A B record too short to hold a fix, and a
// separator with a missing or extra character, are other lines.
TEST(IgcReaderParseLine, Kinds) {
  IgcReader reader;
  EXPECT_EQ(tv::igc::kOtherLine, reader.ParseLine(""));
  EXPECT_EQ(tv::igc::kOtherLine, reader.ParseLine("AXCT1234"));
  EXPECT_EQ(tv::igc::kDateLine, reader.ParseLine("HFDTE061109"));
  EXPECT_EQ(tv::igc::kDateLine, reader.ParseLine("HFDTEDATE:061109,01"));
  EXPECT_EQ(tv::igc::kFixLine, reader.ParseLine(B("120000")));
  EXPECT_EQ(tv::igc::kOtherLine, reader.ParseLine("B1200004530"));
  EXPECT_EQ(tv::igc::kSegmentLine, reader.ParseLine("LXCG     TRX0"));
  EXPECT_EQ(tv::igc::kOtherLine, reader.ParseLine("LXCG     TRX"));
  EXPECT_EQ(tv::igc::kOtherLine, reader.ParseLine("LXCG     TRX0 "));
}

TEST(IgcReaderLoad, TimesRollOverMidnightWithinOneDateLine) {
  // Garmin seconds of 2009-11-06 00:00 UTC, the day start of that date line at offset 0.
  const int64_t day = kUnix20091106 - kGarminEpoch;
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<int64_t> times;
  } cases[] = {
      {"midnight crossed",
       {"HFDTE061109", B("235958"), B("000001"), B("000004")},
       {day + 86398, day + 86401, day + 86404}},
      {"twice",
       {"HFDTE061109", B("230000"), B("010000"), B("230000"), B("010000")},
       {day + 82800, day + 90000, day + 86400 + 82800, day + 2 * 86400 + 3600}},
      {"exactly 12 hours back is the same day",
       {"HFDTE061109", B("180000"), B("060000")},
       {day + 64800, day + 21600}},
      {"12 hours and a second back is the next day",
       {"HFDTE061109", B("180001"), B("060000")},
       {day + 64801, day + 86400 + 21600}},
      {"a jump forward and back is no roll-over",
       {"HFDTE061109", B("160240"), B("220248"), B("160252")},
       {day + 57760, day + 79368, day + 57772}},
      {"a date line restarts the roll-over: the same day again",
       {"HFDTE061109", B("193000"), "HFDTE061109", B("070000")},
       {day + 70200, day + 25200}},
      {"a new date line resets the count",
       {"HFDTE061109", B("235958"), B("000001"), "HFDTE081109", B("000002")},
       {day + 86398, day + 86401, day + 2 * 86400 + 2}},
      {"before any date line: day start 0",
       {B("010203"), B("235959"), B("000001")},
       {3723, 86399, 86401}},
      {"short B records do not count as the previous fix",
       {"HFDTE061109", B("235958"), "B00000145300", B("235959")},
       {day + 86398, day + 86399}},
  };
  // A fix more than 12 hours earlier than the previous fix moves to the next day. In "twice",
  // 23:00 to 01:00 rolls over, 01:00 to 23:00 moves forward, and 23:00 to 01:00 rolls again,
  // giving day + 2 * 86400 + 3600. A date line sets the day afresh.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int64_t> times;
    for (const Fix& f : LoadText(Join(c.lines))) times.push_back(f.time);
    EXPECT_EQ(c.times, times);
  }
}

// 230620 is 2020-06-23, 1592870400 in Unix time. The long form, with or without its trailing
// number, must give 07:11:38 on that day.
TEST(IgcReaderLoad, LongDateLineGivesTheSameTimesAsTheShortOne) {
  std::vector<Fix> shortForm = LoadText(Join({"HFDTE230620", B("071138")}));
  std::vector<Fix> longForm = LoadText(Join({"HFDTEDATE:230620,02", B("071138")}));
  std::vector<Fix> noNumber = LoadText(Join({"HFDTEDATE:230620", B("071138")}));
  ASSERT_EQ(1u, shortForm.size());
  ASSERT_EQ(1u, longForm.size());
  ASSERT_EQ(1u, noNumber.size());
  EXPECT_EQ(1592870400 - kGarminEpoch + 7 * 3600 + 11 * 60 + 38, shortForm[0].time);
  EXPECT_EQ(shortForm[0].time, longForm[0].time);
  EXPECT_EQ(shortForm[0].time, noNumber[0].time);
}

// The day starts at local standard midnight of the machine's zone: with the
// store's default offset (the same zone) the points come out in UTC.
TEST(IgcReaderLoad, DayStartFollowsTheStandardTimeBias) {
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  setenv("TZ", "Europe/Berlin", 1);  // UTC+1, summer time in June
  // Read while TZ is set; TZ is restored before any assertion so a failure cannot leave it
  // changed.
  const int32_t bias = PlatformTimezoneBias();
  std::vector<Fix> fixes = LoadText(Join({"HFDTE230620", B("000000")}));
  if (old) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  // Berlin's standard-time bias is -3600 even in June; any other value means the zone is unknown
  // on this machine.
  if (bias != -3600) GTEST_SKIP() << "zone data for Europe/Berlin absent";
  ASSERT_EQ(1u, fixes.size());
  // Midnight at UTC+1 is 23:00 UTC the day before, an hour before UTC midnight.
  EXPECT_EQ(1592870400 - kGarminEpoch - 3600, fixes[0].time);
}

// Segments start at 1, and each exact separator adds one, also before the first fix and when two
// separators follow each other.
TEST(IgcReaderLoad, Segments) {
  const std::string sep = "LXCG     TRX0";
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<int16_t> segments;
  } cases[] = {
      {"one segment", {B("100000"), B("100001")}, {1, 1}},
      {"separator between", {B("100000"), sep, B("100001")}, {1, 2}},
      {"two separators in a row", {B("100000"), sep, sep, B("100001")}, {1, 3}},
      {"separator before the first fix", {sep, B("100000")}, {2}},
      {"separator with trailing blank is no separator",
       {B("100000"), sep + " ", B("100001")},
       {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int16_t> segments;
    for (const Fix& f : LoadText(Join(c.lines))) segments.push_back(f.segment);
    EXPECT_EQ(c.segments, segments);
  }
}

TEST(IgcReaderLoad, LineEnds) {
  const std::vector<std::string> lines = {"HFDTE061109", B("120000"), "LXCG     TRX0", B("120001")};
  for (const char* end : {"\r\n", "\n"}) {
    SCOPED_TRACE(end[0] == '\r' ? "CR LF" : "LF");
    std::vector<Fix> fixes = LoadText(Join(lines, end));
    ASSERT_EQ(2u, fixes.size());
    // 43201 s is 12:00:01, the second fix, which lies in segment 2 after the separator.
    EXPECT_EQ(kUnix20091106 - kGarminEpoch + 43201, fixes[1].time);
    EXPECT_EQ(2, fixes[1].segment);
    EXPECT_EQ(1000.0, fixes[1].altitude);
  }
  // A last line without line feed is read whole.
  std::vector<Fix> fixes = LoadText("HFDTE061109\r\n" + B("120000"));
  ASSERT_EQ(1u, fixes.size());
  EXPECT_EQ(1000.0, fixes[0].altitude);
}

TEST(IgcReaderLoad, LongLinesAreReadPastAndOverlongOnesEndReading) {
  // A 2000-byte line is skipped and both fixes are read.
  std::vector<std::string> lines = {B("120000"), "L" + std::string(2000, 'x'), B("120001")};
  EXPECT_EQ(2u, LoadText(Join(lines)).size());
  // Captures the messages reported while it exists.
  MessageRecorder recorder;
  // A 40000-byte line before the second fix stops reading there: the first fix is kept, the import
  // still succeeds and one message is reported.
  lines.insert(lines.begin() + 1, "L" + std::string(40000, 'y'));
  EXPECT_EQ(1u, LoadText(Join(lines)).size());
  ASSERT_EQ(1u, recorder.messages().size());
  EXPECT_EQ("Buffer Over Flow", recorder.messages()[0].second);
}

}  // namespace
