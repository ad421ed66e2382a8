// The real flight logs of the shared data folder: fix counts, times across
// midnight, positions, and an export that repeats every fix's time and
// position columns.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "gpsbabel_read.h"
#include "store_fixture.h"
#include "tv/testsupport.h"

namespace {

using tv::test::ReadFile;
using tv::test::TempDir;

struct Flight {
  const char* file;
  int32_t fixes;
  int32_t firstUnix, lastUnix;  // UTC of the first and last B record
  const char* firstPosition;    // columns 7-23 of the first and last B record
  const char* lastPosition;
};

// Counted and read off the files by hand (dates from their HFDTE lines).
const Flight kFlights[] = {
    {"01lz1hq1.igc", 4960, 1264033565, 1264053329, "3559520S14621495E", "3559516S14621504E"},
    {"2016-11-08-xcs-aaa-02.igc", 6752, 1478644997, 1478666581, "4429252S16959323E",
     "4429111S16958858E"},  // crosses 00:00 UTC
    {"654G6NG1.IGC", 9762, 1462349442, 1462388694, "5049315N00610899E", "5049329N00611356E"},
    {"92GV66G1.igc", 724, 1550340074, 1550342126, "2824579N08150240W", "2824483N08150285W"},
    {"bad-line.igc", 9, 1659695732, 1659707421, "4830895N00138319E", "4747339N00025158E"},
    {"dup-fixes.igc", 65924, 1561113117, 1561123131, "4612484N01345613E", "4611817N01341804E"},
    {"example.igc", 10, 995299360, 995299372, "5407121N00249342W", "5107330N00149127W"},
    {"flight_with_middle_landing.igc", 14819, 1552130598, 1552145792, "4135458N01257432E",
     "4135471N01257493E"},
    {"lad_lod_extensions.igc", 424, 1676911619, 1676912058, "4458082N00549988E",
     "4458943N00548286E"},  // HFDTEDATE:200223,03
    {"lunch-break.igc", 14142, 1559817549, 1559831690, "4357482N00542156E", "4428718N00606236E"},
    {"new_zealand.igc", 5367, 1257551288, 1257566910, "3839773S17608501E",
     "3839952S17608099E"},  // crosses 00:00 UTC
    {"opentri-xcontest-428.31.igc", 39968, 1592896298, 1592936265, "4518411N00553264E",
     "4453677N00553360E"},
    {"out-and-return-record.igc", 36055, 1524293534, 1524329589, "4613860N01400572E",
     "4613207N01401799E"},
    {"record_de_france.igc", 7292, 1557647348, 1557684025, "4909892N00357209E",
     "4541016N00155938E"},
    {"skytraxx21-2023-04-15.igc", 2008, 1681544377, 1681546384, "3634583N03158247E",
     "3633296N03158222E"},
};

// Degrees of "DDMMmmmH" or "DDDMMmmmH": whole degrees plus decimal minutes.
double Degrees(const std::string& text) {
  const size_t degWidth = text.size() - 6;
  const double deg = std::atof(text.substr(0, degWidth).c_str());
  const double minutes = std::atof(text.substr(degWidth, 5).c_str()) / 1000.0;
  const double value = deg + minutes / 60.0;
  const char h = text.back();
  return h == 'S' || h == 'W' ? -value : value;
}

void ExpectPosition(int32_t track, int32_t point, const std::string& text) {
  double lat = 0, lon = 0, alt = 0;
  ASSERT_GT(GetTrackPosition_TVTK(track, point, &lat, &lon, &alt), 0);
  EXPECT_NEAR(Degrees(text.substr(0, 8)), lat, 1e-12);
  EXPECT_NEAR(Degrees(text.substr(8)), lon, 1e-12);
}

// Columns 1 to 23 (time and position) of every B record of an IGC text.
std::vector<std::string> FixColumns(const std::string& text) {
  std::vector<std::string> columns;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (text[start] == 'B') columns.push_back(text.substr(start + 1, 23));
    start = end + 1;
  }
  return columns;
}

class IgcSharedFilesTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    SetTimezoneOffset_TVTK(PlatformTimezoneBias());
  }
};

TEST_F(IgcSharedFilesTest, ImportCountsTimesAndPositions) {
  tv::test::DataFiles data;
  for (const Flight& f : kFlights) {
    SCOPED_TRACE(f.file);
    const std::string path = data.Find(std::string("igc/") + f.file);
    if (path.empty()) continue;
    DeleteTrackAll_TVTK();
    ASSERT_EQ(1, ReadIGCFile_TVTK(path.c_str(), TVTK_KIND_TRACKS));
    ASSERT_EQ(f.fixes, GetTrackDataCount_TVTK(0));
    EXPECT_EQ(1, GetTrackSegmentCount_TVTK(0));
    const int32_t last = f.fixes - 1;
    EXPECT_EQ(f.firstUnix, GetTrackUnixUTC_TVTK(0, 0));
    EXPECT_EQ(f.lastUnix, GetTrackUnixUTC_TVTK(0, last));
    ExpectPosition(0, 0, f.firstPosition);
    ExpectPosition(0, last, f.lastPosition);
    // No fix jumps back a day: every time lies within a day of the first.
    for (int32_t p = 0; p < f.fixes; ++p) {
      const int32_t t = GetTrackUnixUTC_TVTK(0, p);
      ASSERT_TRUE(t >= f.firstUnix && t < f.firstUnix + 86400) << "point " << p;
    }
    EXPECT_GT(GetTrackDistance_TVTK(0, 0, last), 0.0);
  }
  TV_SKIP_IF_ANY_MISSING(data);
}

TEST_F(IgcSharedFilesTest, ExportRepeatsEveryFixAndReadsBackTheSame) {
  TempDir dir;
  tv::test::DataFiles data;
  for (const Flight& f : kFlights) {
    SCOPED_TRACE(f.file);
    const std::string path = data.Find(std::string("igc/") + f.file);
    if (path.empty()) continue;
    DeleteTrackAll_TVTK();
    ASSERT_EQ(1, ReadIGCFile_TVTK(path.c_str(), TVTK_KIND_TRACKS));
    const std::string out = dir.file("out.igc");
    ASSERT_EQ(1, WriteIGCFile_TVTK(out.c_str(), TVTK_KIND_TRACKS, "", "WGS-1984"));
    EXPECT_EQ(FixColumns(ReadFile(path)), FixColumns(ReadFile(out)));
    ASSERT_EQ(1, ReadIGCFile_TVTK(out.c_str(), TVTK_KIND_TRACKS));
    ASSERT_EQ(f.fixes, GetTrackDataCount_TVTK(1));
    for (int32_t p = 0; p < f.fixes; ++p) {
      double a[3], b[3];
      GetTrackPosition_TVTK(0, p, &a[0], &a[1], &a[2]);
      GetTrackPosition_TVTK(1, p, &b[0], &b[1], &b[2]);
      ASSERT_TRUE(a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) << "point " << p;
      ASSERT_EQ(GetTrackUnixUTC_TVTK(0, p), GetTrackUnixUTC_TVTK(1, p)) << "point " << p;
    }
  }
  TV_SKIP_IF_ANY_MISSING(data);
}

// gpsbabel reads the export of every flight fix for fix: the positions and
// times of the store (one track per altitude source, the first of them here).
// gpsbabel rolls over to the next day at any step back in the time of day,
// so a flight whose fixes go back in time (example.igc: 22:02:48, then
// 16:02:52) reads as gpsbabel reads the original file.
TEST_F(IgcSharedFilesTest, AnotherProgramReadsEveryExportedFix) {
  TV_SKIP_WITHOUT_GPSBABEL();
  TempDir dir;
  tv::test::DataFiles data;
  for (const Flight& f : kFlights) {
    SCOPED_TRACE(f.file);
    const std::string path = data.Find(std::string("igc/") + f.file);
    if (path.empty()) continue;
    DeleteTrackAll_TVTK();
    ASSERT_EQ(1, ReadIGCFile_TVTK(path.c_str(), TVTK_KIND_TRACKS));
    const std::string out = dir.file("out.igc");
    ASSERT_EQ(1, WriteIGCFile_TVTK(out.c_str(), TVTK_KIND_TRACKS, "", "WGS-1984"));
    std::vector<tv::test::ReadPoint> read;
    std::string error;
    ASSERT_TRUE(tv::test::GpsbabelTrackPoints("igc", out, &read, &error)) << error;
    ASSERT_GE(read.size(), static_cast<size_t>(f.fixes)) << error;
    std::vector<int64_t> times;
    bool inOrder = true;
    for (int32_t p = 0; p < f.fixes; ++p) {
      times.push_back(GetTrackUnixUTC_TVTK(0, p));
      inOrder = inOrder && (p == 0 || times[p] >= times[p - 1]);
    }
    if (!inOrder) {
      std::vector<tv::test::ReadPoint> original;
      ASSERT_TRUE(tv::test::GpsbabelTrackPoints("igc", path, &original, &error)) << error;
      ASSERT_GE(original.size(), static_cast<size_t>(f.fixes));
      for (int32_t p = 0; p < f.fixes; ++p) times[p] = original[p].unixTime;
    }
    for (int32_t p = 0; p < f.fixes; ++p) {
      double lat = 0, lon = 0, alt = 0;
      GetTrackPosition_TVTK(0, p, &lat, &lon, &alt);
      ASSERT_NEAR(lat, read[p].latitude, 5e-7) << "point " << p;
      ASSERT_NEAR(lon, read[p].longitude, 5e-7) << "point " << p;
      ASSERT_NEAR(alt, read[p].altitude, 0.5) << "point " << p;
      ASSERT_EQ(tv::test::UtcText(times[p]), tv::test::UtcText(read[p].unixTime)) << "point " << p;
    }
  }
  TV_SKIP_IF_ANY_MISSING(data);
}

}  // namespace
