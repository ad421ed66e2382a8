// IGC import and export through the exports of the store.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gpsbabel_read.h"
#include "store_fixture.h"
#include "tv/testsupport.h"

namespace {

using tv::test::ReadFile;
using tv::test::TempDir;

// The line that ends a segment on export and starts a new one on import. The reader accepts only
// this exact text, so a trailing blank or a missing character makes it an ordinary line.
const std::string kSeparator = "LXCG     TRX0\r\n";

// A flight whose every line is in the form the export writes: it must come
// back byte for byte after an import and an export.
const std::string kWrittenForm =
    "AXXX001\r\n"
    "HFDTM100DATUM:WGS-1984\r\n"
    "HFCIDCOMPETITIONID:XY\r\n"
    "HFDTE061109\r\n"
    "B2359584530000N00730000EA0100001000\r\n"
    "B2359594530500S00730500WA0100101001\r\n"
    "B0000014531000N00731000EA-0012-0012\r\n" +
    kSeparator +
    "B0000104532123N13945999EA0050000500\r\n"
    "B0000115959999N17959999WA9999999999\r\n" +
    kSeparator;

// Store fixture for the import and export tests. Each test starts with the store's offset equal to
// the machine's standard-time bias, which is the bias the reader uses for the start of a day, so
// imported times come out in UTC.
class IgcFileTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    SetTimezoneOffset_TVTK(PlatformTimezoneBias());
  }
  // Scratch folder for the files a test writes and reads. Two tests list its entries, so only the
  // files a test writes itself may appear there.
  TempDir dir_;
};

// Every line of kWrittenForm is already in export form. That includes three fixes that cross
// midnight under a single date line and fixes at the largest written values, so any change in
// rounding, field width or date-line placement shows up as a byte difference.
TEST_F(IgcFileTest, WrittenFormRoundTripsByteForByte) {
  ASSERT_EQ(1, ReadIGCFile_TVTK(dir_.write("in.igc", kWrittenForm).c_str(), TVTK_KIND_TRACKS));
  const std::string out = dir_.file("out.igc");
  // The competition ID and datum passed here are the ones in the input's header, so the header
  // lines match as well.
  ASSERT_EQ(1, WriteIGCFile_TVTK(out.c_str(), TVTK_KIND_TRACKS, "XY", "WGS-1984"));
  EXPECT_EQ(kWrittenForm, ReadFile(out));
}

// The text opens with a separator before the first fix, so the first two fixes land in segment 2.
// The two separators before the third fix put it in segment 4, and the store reports 4 segments
// although segments 1 and 3 hold no fix.
TEST_F(IgcFileTest, ImportMakesOneTrackWithDistancesAndOffsetTimes) {
  const std::string text = "HFDTE061109\r\n" + kSeparator +
                           "B1200000000000N00000000EA0010000000\r\n"
                           "B1200010000000N00100000EA0000000250\r\n" +
                           kSeparator + kSeparator + "B1200020000000N00100000EA0000000000\r\n";
  AddTrack_TVTK(1);  // an earlier track stays as it is
  // Set after the earlier track is added and before the import, because imported times are shifted
  // by this offset: 12:00 on the date line becomes that moment less 3600 s in Unix time.
  SetTimezoneOffset_TVTK(3600);
  ASSERT_EQ(1, ReadIGCFile_TVTK(dir_.write("in.igc", text).c_str(), TVTK_KIND_TRACKS));
  ASSERT_EQ(2, GetTrackCount_TVTK());
  EXPECT_EQ(0, GetTrackDataCount_TVTK(0));
  // The imported track is named IGC TRACK. The lambda reads the name through its out parameter so
  // it can be compared in one expression.
  EXPECT_EQ("IGC TRACK", [] {
    OleStr s = nullptr;
    GetTrackName_TVTK(1, &s);
    return Take(s);
  }());
  ASSERT_EQ(3, GetTrackDataCount_TVTK(1));
  EXPECT_EQ(4, GetTrackSegmentCount_TVTK(1));
  double lat = 0, lon = 0, alt = 0;
  // The first fix has pressure altitude 100 and GNSS altitude 0, so the pressure value is taken.
  EXPECT_EQ(2, GetTrackPosition_TVTK(1, 0, &lat, &lon, &alt));
  EXPECT_EQ(100.0, alt);
  EXPECT_EQ(2, GetTrackPosition_TVTK(1, 1, &lat, &lon, &alt));
  EXPECT_EQ(1.0, lon);
  EXPECT_EQ(250.0, alt);  // GNSS altitude when the pressure altitude is 0
  EXPECT_EQ(4, GetTrackPosition_TVTK(1, 2, &lat, &lon, &alt));
  EXPECT_EQ(1257508800 - 3600, GetTrackUnixUTC_TVTK(1, 0));  // 2009-11-06 12:00 UTC less offset
  // The first two fixes lie on the equator at longitudes 0 and 1, so their distance is one degree
  // of the equator, about 111319.49 m, and the step between them points due east, 90 degrees.
  EXPECT_NEAR(111319.49, GetTrackDistance_TVTK(1, 0, 1), 0.01);
  EXPECT_EQ(90, GetTrackDirection_TVTK(1, 1));
}

// Each failing import must return 0 and leave the one existing empty track untouched. Importing a
// valid file as another kind returns 1 yet adds nothing.
TEST_F(IgcFileTest, ImportFailuresLeaveTheStoreUnchanged) {
  AddTrack_TVTK(1);
  struct Case {
    const char* name;
    std::string path;
    int32_t kind;
    int32_t result;
  } cases[] = {
      {"missing file", dir_.file("missing.igc"), TVTK_KIND_TRACKS, 0},
      {"empty file", dir_.write("empty.igc", ""), TVTK_KIND_TRACKS, 0},
      {"no line feed", dir_.write("nolf.igc", "B1200000000000N00000000EA0010000000"),
       TVTK_KIND_TRACKS, 0},
      {"no B record", dir_.write("nob.igc", "AXXX\r\nHFDTE061109\r\n"), TVTK_KIND_TRACKS, 0},
      {"only damaged B records", dir_.write("bad.igc", "B120000000\r\nB12X0000000000N0000\r\n"),
       TVTK_KIND_TRACKS, 0},
      {"a kind other than tracks", dir_.write("ok.igc", kWrittenForm), TVTK_KIND_WAYPOINTS, 1},
      {"null path", "", TVTK_KIND_TRACKS, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty path in the table becomes a null pointer, so the null case reaches the import as
    // nullptr while the missing-file case passes a real path.
    const char* path = c.path.empty() ? nullptr : c.path.c_str();
    EXPECT_EQ(c.result, ReadIGCFile_TVTK(path, c.kind));
    EXPECT_EQ(1, GetTrackCount_TVTK());
    EXPECT_EQ(0, GetTrackDataCount_TVTK(0));
  }
}

// The datum line comes before the competition ID line. Each is written only for a non-null string
// shorter than 128 characters, so an empty string still writes its line with nothing after the
// colon.
TEST_F(IgcFileTest, ExportHeaderLines) {
  const std::string long127(127, 'd');
  const std::string long128(128, 'd');
  struct Case {
    const char* name;
    const char* competitionId;
    const char* datum;
    std::string expected;
  } cases[] = {
      {"both lines", "ABC", "WGS-1984", "HFDTM100DATUM:WGS-1984\r\nHFCIDCOMPETITIONID:ABC\r\n"},
      {"null strings leave their lines out", nullptr, nullptr, ""},
      {"127 characters are written", "", long127.c_str(),
       "HFDTM100DATUM:" + long127 + "\r\nHFCIDCOMPETITIONID:\r\n"},
      {"128 characters leave the line out", long128.c_str(), "W", "HFDTM100DATUM:W\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case writes the same path, so the export must replace whatever the previous case left
    // there.
    const std::string out = dir_.file("h.igc");
    ASSERT_EQ(1, WriteIGCFile_TVTK(out.c_str(), TVTK_KIND_TRACKS, c.competitionId, c.datum));
    EXPECT_EQ("AXXX001\r\n" + c.expected, ReadFile(out));  // the A record comes first
  }
}

// Exports of waypoints or routes, to a missing folder, to a null path or onto the folder itself
// must all return 0. The first two must also leave the existing file's content as it was.
TEST_F(IgcFileTest, FailedExportLeavesAnExistingFileWhole) {
  const std::string out = dir_.write("keep.igc", "precious");
  MakeTrack({1, 1});
  EXPECT_EQ(0, WriteIGCFile_TVTK(out.c_str(), TVTK_KIND_WAYPOINTS, "X", "W"));
  EXPECT_EQ(0, WriteIGCFile_TVTK(out.c_str(), TVTK_KIND_ROUTES, "X", "W"));
  EXPECT_EQ("precious", ReadFile(out));
  EXPECT_EQ(
      0, WriteIGCFile_TVTK(dir_.file("no/such/folder/x.igc").c_str(), TVTK_KIND_TRACKS, "X", "W"));
  EXPECT_EQ(0, WriteIGCFile_TVTK(nullptr, TVTK_KIND_TRACKS, "X", "W"));
  EXPECT_EQ(0, WriteIGCFile_TVTK(dir_.path().string().c_str(), TVTK_KIND_TRACKS, "X", "W"));
  // Only the target is left in the folder: no temporary file remains.
  size_t files = 0;
  // keep.igc is the only file this test wrote, so a count of 1 shows that no failed export left a
  // partial or temporary file behind.
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(1u, files);
}

// Lines of the text, without their CR LF.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // Each line is cut at CR LF. start ends one past the last CR LF found, so text after it is not
  // in the result.
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  // Fails the calling test when text remains after the last CR LF, since that fragment would
  // otherwise be dropped unseen. An empty text gives no lines and passes.
  EXPECT_EQ(text.size(), start) << "every line ends with CR LF";
  return lines;
}

size_t Count(const std::vector<std::string>& lines, char first) {
  size_t n = 0;
  // An empty line is never counted, whatever first is.
  for (const std::string& l : lines) n += !l.empty() && l[0] == first;
  return n;
}

// Two tracks with two segments each export as four segments, each closed by a separator. Reading
// the file back gives a single track whose segments are numbered 1 to 4 in file order.
TEST_F(IgcFileTest, SegmentsOfSeveralTracksReadBackAsOneTrack) {
  MakeTrack({1, 1, 2, 2});
  MakeTrack({1, 2, 2});
  const std::string out = dir_.file("two.igc");
  ASSERT_EQ(1, WriteIGCFile_TVTK(out.c_str(), TVTK_KIND_TRACKS, nullptr, nullptr));
  const std::vector<std::string> lines = Lines(ReadFile(out));
  size_t separators = 0;
  for (const std::string& l : lines) separators += l == "LXCG     TRX0";
  EXPECT_EQ(4u, separators);
  // Clearing the store first makes the imported track index 0.
  DeleteTrackAll_TVTK();
  ASSERT_EQ(1, ReadIGCFile_TVTK(out.c_str(), TVTK_KIND_TRACKS));
  ASSERT_EQ(1, GetTrackCount_TVTK());
  EXPECT_EQ(7, GetTrackDataCount_TVTK(0));
  EXPECT_EQ(4, GetTrackSegmentCount_TVTK(0));
  const int32_t expected[] = {1, 1, 2, 2, 3, 4, 4};
  for (int32_t p = 0; p < 7; ++p) {
    double lat, lon, alt;
    EXPECT_EQ(expected[p], GetTrackPosition_TVTK(0, p, &lat, &lon, &alt)) << p;
  }
}

// The export writes every point from a segment's first point to its last, including points of
// other segments in between, so the single point of segment 2 is written twice.
TEST_F(IgcFileTest, ExportWritesEverythingBetweenASegmentsFirstAndLastPoint) {
  MakeTrack({1, 2, 1});  // segment 1 spans points 0 to 2
  const std::string out = dir_.file("mixed.igc");
  ASSERT_EQ(1, WriteIGCFile_TVTK(out.c_str(), TVTK_KIND_TRACKS, nullptr, nullptr));
  EXPECT_EQ(4u, Count(Lines(ReadFile(out)), 'B'));  // points 0, 1, 2, then 1 again
}

// Date lines and the times of day of the B records of an IGC text, in order.
std::vector<std::string> DatesAndTimes(const std::string& text) {
  // Keeps HFDTE lines whole and only the six time digits of B records, so the comparison shows
  // where date lines fall among the fixes.
  std::vector<std::string> out;
  for (const std::string& line : Lines(text)) {
    if (line.starts_with("HFDTE")) out.push_back(line);
    if (line.starts_with("B")) out.push_back(line.substr(1, 6));
  }
  return out;
}

// One date line for the first fix, then one only where a reader that rolls
// over at midnight (a step back of more than 12 hours) would reach another
// day than the fix's; every time reads back as it was, whatever the order of
// the tracks.
TEST_F(IgcFileTest, DateLinesWhereAReaderWouldMissTheDay) {
  const int32_t d6 = 1257465600;  // 2009-11-06 00:00:00 UTC
  const int32_t d7 = d6 + 86400, d8 = d7 + 86400;
  const int32_t h = 3600;
  struct Case {
    const char* name;
    std::vector<std::vector<int32_t>> tracks;  // Unix UTC seconds of the points
    std::vector<std::string> written;
  } cases[] = {
      {"across midnight",
       {{d6 + 86398, d7 + 1, d7 + 10}},
       {"HFDTE061109", "235958", "000001", "000010"}},
      {"the later flight of the day first",
       {{d6 + 14 * h, d6 + 19 * h + 1800}, {d6 + 7 * h, d6 + 8 * h}},
       {"HFDTE061109", "140000", "193000", "HFDTE061109", "070000", "080000"}},
      {"back to the day before",
       {{d7 + 1 * h}, {d6 + 20 * h}},
       {"HFDTE071109", "010000", "HFDTE061109", "200000"}},
      {"exactly 12 hours back is the same day",
       {{d6 + 18 * h, d6 + 6 * h}},
       {"HFDTE061109", "180000", "060000"}},
      {"12 hours and a second back on the same day",
       {{d6 + 18 * h + 1, d6 + 6 * h}},
       {"HFDTE061109", "180001", "HFDTE061109", "060000"}},
      {"the next day, earlier in the day",
       {{d6 + 10 * h, d6 + 16 * h}, {d7 + 9 * h}},
       {"HFDTE061109", "100000", "160000", "HFDTE071109", "090000"}},
      {"a day left out",
       {{d6 + 23 * h, d8 + 1 * h}},
       {"HFDTE061109", "230000", "HFDTE081109", "010000"}},
  };
  // Worked cases: 18:00:01 then 06:00:00 steps back 12 h and 1 s, which a reader would take as the
  // next day, so the export repeats the same date line. 23:00 on the 6th then 01:00 on the 8th
  // would roll only to the 7th, so the 8th gets its own line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty store, so its tracks take indexes from 0.
    Clear();
    std::vector<int32_t> all;
    for (const std::vector<int32_t>& times : c.tracks) {
      AddTrack_TVTK(1);
      // Index of the track just added.
      const int32_t t = GetTrackCount_TVTK() - 1;
      AllocateTrackDataBuffer_TVTK(t, static_cast<int32_t>(times.size()));
      for (size_t p = 0; p < times.size(); ++p) {
        // Every point gets segment 1 and the same position; only the times differ between cases.
        SetTrackPosition_TVTK(t, static_cast<int32_t>(p), 1, 45.0, 7.0, 500.0);
        SetTrackUnixUTC_TVTK(t, static_cast<int32_t>(p), times[p]);
        all.push_back(times[p]);
      }
    }
    const std::string out = dir_.file("days.igc");
    ASSERT_EQ(1, WriteIGCFile_TVTK(out.c_str(), TVTK_KIND_TRACKS, nullptr, nullptr));
    EXPECT_EQ(c.written, DatesAndTimes(ReadFile(out)));
    Clear();
    // Imported after clearing, every point of every track lands in track 0 in file order, which is
    // the order in which all collected the times.
    ASSERT_EQ(1, ReadIGCFile_TVTK(out.c_str(), TVTK_KIND_TRACKS));
    ASSERT_EQ(static_cast<int32_t>(all.size()), GetTrackDataCount_TVTK(0));
    for (size_t p = 0; p < all.size(); ++p) {
      EXPECT_EQ(all[p], GetTrackUnixUTC_TVTK(0, static_cast<int32_t>(p))) << "point " << p;
    }
  }
}

// gpsbabel reads the export of a flight across midnight UTC at the times of
// the store.
TEST_F(IgcFileTest, AnotherProgramReadsTheExportAtTheStoresTimes) {
  // Skips the test when gpsbabel is not available.
  TV_SKIP_WITHOUT_GPSBABEL();
  ASSERT_EQ(1, ReadIGCFile_TVTK(dir_.write("in.igc", kWrittenForm).c_str(), TVTK_KIND_TRACKS));
  const std::string out = dir_.file("out.igc");
  ASSERT_EQ(1, WriteIGCFile_TVTK(out.c_str(), TVTK_KIND_TRACKS, "XY", "WGS-1984"));
  std::vector<tv::test::ReadPoint> read;
  std::string error;
  ASSERT_TRUE(tv::test::GpsbabelTrackPoints("igc", out, &read, &error)) << error;
  const int32_t n = GetTrackDataCount_TVTK(0);
  // gpsbabel may report more points than the store holds; only the first n are compared.
  ASSERT_GE(read.size(), static_cast<size_t>(n)) << error;
  for (int32_t p = 0; p < n; ++p) {
    double lat = 0, lon = 0, alt = 0;
    GetTrackPosition_TVTK(0, p, &lat, &lon, &alt);
    // 5e-7 degrees is about a thirtieth of a thousandth of a minute (1.7e-5 degrees), so both
    // sides must come from the same written digits.
    EXPECT_NEAR(lat, read[p].latitude, 5e-7) << "point " << p;
    EXPECT_NEAR(lon, read[p].longitude, 5e-7) << "point " << p;
    // Times are compared as UTC text so that a failure shows both dates in readable form.
    EXPECT_EQ(tv::test::UtcText(GetTrackUnixUTC_TVTK(0, p)), tv::test::UtcText(read[p].unixTime))
        << "point " << p;
  }
}

// Reading a file with gpsbabel leaves the file's folder as it was: the
// shared and checked-in real flights are read in place.
TEST_F(IgcFileTest, ReadingWithAnotherProgramWritesNothingBesideTheFile) {
  TV_SKIP_WITHOUT_GPSBABEL();
  const std::string in = dir_.write("in.igc", kWrittenForm);
  std::vector<tv::test::ReadPoint> read;
  std::string error;
  ASSERT_TRUE(tv::test::GpsbabelTrackPoints("igc", in, &read, &error)) << error;
  EXPECT_FALSE(read.empty()) << error;
  std::vector<std::string> names;
  // Only in.igc may remain after gpsbabel has read it.
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(std::vector<std::string>{"in.igc"}, names);
}

// The machine's zone while it lives (a POSIX TZ text), the old one after.
class ScopedZone {
 public:
  // The old value is copied into saved_ before setenv, since the pointer getenv returned may not
  // stay valid once the environment changes.
  explicit ScopedZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    // Recorded apart from saved_ so that a TZ which was unset is removed again rather than set to
    // an empty text.
    had_ = std::getenv("TZ") != nullptr;
    setenv("TZ", zone, 1);
  }
  ~ScopedZone() {
    if (had_) {
      setenv("TZ", saved_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    PlatformTimezoneBias();  // takes the zone back
  }

 private:
  std::string saved_;
  bool had_ = false;
};

// A flight without a date line read on a machine five hours west of UTC
// (the store's default offset +18000 s) lies on 1989-12-30 in the store, and
// the export writes the store's date and time of day, not a date in 2126.
TEST_F(IgcFileTest, DatelessFlightWestOfUtcIsWrittenAtTheStoresTime) {
  ScopedZone zone("EST5");
  SetTimezoneOffset_TVTK(PlatformTimezoneBias());
  // EST5 gives a standard-time bias of 18000 s, five hours.
  ASSERT_EQ(18000, GetTimezoneOffset_TVTK());
  // With no date line, the reader's day start is 0: 01:00:00 is 3600 Garmin seconds, and with the
  // store offset of 18000 the Unix time is 631065600 + 3600 - 18000 = 631051200.
  const std::string in = dir_.write("in.igc", "B0100004530000N00730000EA0100001000\r\n");
  ASSERT_EQ(1, ReadIGCFile_TVTK(in.c_str(), TVTK_KIND_TRACKS));
  ASSERT_EQ(631051200, GetTrackUnixUTC_TVTK(0, 0));  // 1989-12-30 20:00:00 UTC
  const std::string out = dir_.file("out.igc");
  ASSERT_EQ(1, WriteIGCFile_TVTK(out.c_str(), TVTK_KIND_TRACKS, nullptr, nullptr));
  const std::vector<std::string> expected = {
      "AXXX001", "HFDTE301289", "B2000004530000N00730000EA0100001000", "LXCG     TRX0"};
  // The store's UTC date and time of day appear as a date line for 30 December 1989 and a fix at
  // 20:00:00, followed by the closing separator.
  EXPECT_EQ(expected, Lines(ReadFile(out)));
}

// Segment 1 + p / 200 gives segments 1, 2 and 3 over points 0-199, 200-399 and 400-499; the
// imported copy must show the same three.
TEST_F(IgcFileTest, ExportThenImportGivesThePointsBackToTheWrittenPrecision) {
  AddTrack_TVTK(1);
  const int32_t n = 500;
  AllocateTrackDataBuffer_TVTK(0, n);
  uint32_t seed = 7;
  // A fixed linear congruential sequence divided by 2^32 into [0, 1), so positions and altitudes
  // spread over their whole ranges yet repeat on every run.
  auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) / 4294967296.0; };
  for (int32_t p = 0; p < n; ++p) {
    // Latitude runs from -90 to 90, longitude from -180 to 180 and altitude from -500 to 8500
    // metres.
    SetTrackPosition_TVTK(0, p, static_cast<int16_t>(1 + p / 200), next() * 180 - 90,
                          next() * 360 - 180, next() * 9000 - 500);
    SetTrackUnixUTC_TVTK(0, p, 1600000000 + 7 * p);
  }
  const std::string out = dir_.file("rt.igc");
  ASSERT_EQ(1, WriteIGCFile_TVTK(out.c_str(), TVTK_KIND_TRACKS, nullptr, nullptr));
  ASSERT_EQ(1, ReadIGCFile_TVTK(out.c_str(), TVTK_KIND_TRACKS));
  // Track 0 is the source, so the imported copy is track 1.
  ASSERT_EQ(n, GetTrackDataCount_TVTK(1));
  EXPECT_EQ(3, GetTrackSegmentCount_TVTK(1));
  // Half of a thousandth of a minute is the largest rounding error of a written position; a little
  // slack is added for floating point.
  const double halfThousandth = 0.5 / 60000.0 + 1e-12;  // degrees
  for (int32_t p = 0; p < n; ++p) {
    SCOPED_TRACE(p);
    double a[3], b[3];
    ASSERT_EQ(GetTrackPosition_TVTK(0, p, &a[0], &a[1], &a[2]),
              GetTrackPosition_TVTK(1, p, &b[0], &b[1], &b[2]));
    EXPECT_NEAR(a[0], b[0], halfThousandth);
    EXPECT_NEAR(a[1], b[1], halfThousandth);
    // Altitudes are written as whole metres, so they may move by up to half a metre.
    EXPECT_NEAR(a[2], b[2], 0.5);
    EXPECT_EQ(GetTrackUnixUTC_TVTK(0, p), GetTrackUnixUTC_TVTK(1, p));
  }
}

}  // namespace
