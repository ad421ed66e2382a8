// The real flights of the shared data: converted to KML and POT and back,
// and their take-off and landing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "gpsbabel_read.h"
#include "store_fixture.h"
#include "tv/testsupport.h"

namespace {

using tv::test::ReadFile;
using tv::test::SharedData;
using tv::test::SharedDataFiles;
using tv::test::TempDir;

class IgcFlightTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    SetTimezoneOffset_TVTK(0);  // IGC times are UTC
  }
};

// Coordinates of every point of the first coordinates element of a KML
// document, read as KML reads them: tuples separated by whitespace, each
// "lon,lat,alt" with no whitespace inside. A token that is no such tuple
// fails the test.
std::vector<double> KmlNumbers(const std::string& doc) {
  std::vector<double> out;
  const size_t at = doc.find("<coordinates>");
  const size_t end = doc.find("</coordinates>");
  if (at == std::string::npos || end == std::string::npos) return out;
  std::istringstream in(doc.substr(at + 13, end - at - 13));
  for (std::string tuple; in >> tuple;) {
    std::istringstream values(tuple);
    int count = 0;
    for (std::string value; std::getline(values, value, ',');) {
      char* rest = nullptr;
      const double v = std::strtod(value.c_str(), &rest);
      if (value.empty() || *rest != '\0') count = -100;
      out.push_back(v);
      ++count;
    }
    if (count != 3) {
      ADD_FAILURE() << "not a lon,lat,alt tuple: \"" << tuple << "\"";
      return {};
    }
  }
  return out;
}

TEST_F(IgcFlightTest, RealFlightsConvertToKmlAndPotAndBack) {
  const auto files = SharedDataFiles("igc", ".igc");
  if (files.empty()) GTEST_SKIP() << "shared data absent";
  TempDir dir;
  const std::string kml = dir.file("f.kml"), pot = dir.file("f.pot");
  for (const std::string& igc : files) {
    SCOPED_TRACE(igc);
    Clear();
    if (ReadIGCFile_TVTK(igc.c_str(), TVTK_KIND_TRACKS) != 1) continue;  // a file without fixes
    const tv::Track& track = *tv::TheStore().GetTrack(0);
    const std::vector<tv::TrackData> before(track.points.get(),
                                            track.points.get() + track.pointCount);
    const int32_t segments = track.segmentCount;
    ASSERT_EQ(WriteKMLFile_TVTK(kml.c_str(), TVTK_KIND_TRACKS), 1);
    const std::vector<double> coords = KmlNumbers(ReadFile(kml));
    ASSERT_EQ(coords.size(), before.size() * 3);
    for (size_t p = 0; p < before.size(); p += 97) {
      EXPECT_NEAR(coords[3 * p], before[p].longitude, 5e-10);
      EXPECT_NEAR(coords[3 * p + 1], before[p].latitude, 5e-10);
    }
    ASSERT_EQ(WritePOTFile_TVTK(pot.c_str(), TVTK_KIND_TRACKS, "WGS 84", "WGS 84", 0, 0, 0, 0, 0),
              1);
    Clear();
    ASSERT_EQ(ReadPOTFile_TVTK(pot.c_str(), TVTK_KIND_TRACKS), 1);
    const tv::Track& back = *tv::TheStore().GetTrack(0);
    ASSERT_EQ(back.pointCount, static_cast<int32_t>(before.size()));
    EXPECT_EQ(back.segmentCount, segments);
    for (size_t p = 0; p < before.size(); ++p) {
      if (std::fabs(back.points[p].latitude - before[p].latitude) > 0.1 / 3600 + 1e-12 ||
          back.points[p].time != before[p].time ||
          back.points[p].altitude != std::trunc(before[p].altitude)) {
        ADD_FAILURE() << "point " << p << " differs";
        break;
      }
    }
  }
}

// The reference rendering of 92GV66G1.igc by another program holds the same
// positions (to its six decimals) in its line strings; one of its two
// altitude tracks matches the altitudes written here.
TEST_F(IgcFlightTest, KmlPositionsMatchTheReferenceRendering) {
  const std::string igc = SharedData("igc/92GV66G1.igc");
  const std::string reference = SharedData("igc/expected/92GV66G1.igc.kml");
  TV_SKIP_IF_EMPTY(igc);
  TV_SKIP_IF_EMPTY(reference);
  ASSERT_EQ(ReadIGCFile_TVTK(igc.c_str(), TVTK_KIND_TRACKS), 1);
  TempDir dir;
  const std::string kml = dir.file("f.kml");
  ASSERT_EQ(WriteKMLFile_TVTK(kml.c_str(), TVTK_KIND_TRACKS), 1);
  const std::vector<double> ours = KmlNumbers(ReadFile(kml));
  const std::string ref = ReadFile(reference);
  std::vector<std::vector<double>> tracks;  // numbers of each LineString
  for (size_t at = ref.find("<LineString>"); at != std::string::npos;
       at = ref.find("<LineString>", at + 1)) {
    tracks.push_back(KmlNumbers(ref.substr(at)));
  }
  ASSERT_EQ(tracks.size(), 2u);
  bool altitudesMatchOne = false;
  for (const std::vector<double>& theirs : tracks) {
    ASSERT_EQ(theirs.size(), ours.size());
    bool sameAltitudes = true;
    for (size_t k = 0; k < ours.size(); k += 3) {
      char a[64], b[64];
      std::snprintf(a, sizeof a, "%.6f,%.6f", ours[k], ours[k + 1]);
      std::snprintf(b, sizeof b, "%.6f,%.6f", theirs[k], theirs[k + 1]);
      ASSERT_STREQ(a, b) << "point " << k / 3;
      sameAltitudes = sameAltitudes && ours[k + 2] == theirs[k + 2];
    }
    altitudesMatchOne = altitudesMatchOne || sameAltitudes;
  }
  EXPECT_TRUE(altitudesMatchOne);
}

// gpsbabel reads the KML of a real flight as its points at their positions.
TEST_F(IgcFlightTest, AnotherProgramReadsTheKmlOfARealFlight) {
  const std::string igc = SharedData("igc/new_zealand.igc");
  TV_SKIP_IF_EMPTY(igc);
  TV_SKIP_WITHOUT_GPSBABEL();
  ASSERT_EQ(ReadIGCFile_TVTK(igc.c_str(), TVTK_KIND_TRACKS), 1);
  TempDir dir;
  const std::string kml = dir.file("nz.kml");
  ASSERT_EQ(WriteKMLFile_TVTK(kml.c_str(), TVTK_KIND_TRACKS), 1);
  std::vector<tv::test::ReadPoint> read;
  std::string error;
  ASSERT_TRUE(tv::test::GpsbabelTrackPoints("kml", kml, &read, &error)) << error;
  const int32_t n = GetTrackDataCount_TVTK(0);
  ASSERT_EQ(static_cast<size_t>(n), read.size()) << error;
  for (int32_t p = 0; p < n; ++p) {
    double lat = 0, lon = 0, alt = 0;
    GetTrackPosition_TVTK(0, p, &lat, &lon, &alt);
    ASSERT_NEAR(lat, read[p].latitude, 5e-7) << "point " << p;
    ASSERT_NEAR(lon, read[p].longitude, 5e-7) << "point " << p;
    ASSERT_NEAR(std::max(alt, 0.0), read[p].altitude, 0.05) << "point " << p;
  }
}

// Seconds since 00:00 UTC of a point.
int32_t SecondOfDay(int32_t point) {
  return ((GetTrackUnixUTC_TVTK(0, point) % 86400) + 86400) % 86400;
}

// Flights that start and end on the ground: take-off after the first point,
// landing before the last, and most of the log in the air. The lunch break
// is a landing on its own: the flight before it ends at about 11:15 UTC.
TEST_F(IgcFlightTest, TakeOffAndLandingOfRealFlights) {
  struct Case {
    const char* name;
    double minAirShare;   // airtime / logged time at least
    int32_t landingFrom;  // landing between these seconds of the UTC day (-1: any)
    int32_t landingTo;
  } cases[] = {
      {"92GV66G1.igc", 0.9, -1, -1},
      {"skytraxx21-2023-04-15.igc", 0.9, -1, -1},
      {"lad_lod_extensions.igc", 0.9, -1, -1},
      {"opentri-xcontest-428.31.igc", 0.9, -1, -1},
      {"01lz1hq1.igc", 0.9, -1, -1},
      {"654G6NG1.IGC", 0.9, -1, -1},
      {"lunch-break.igc", 0.1, 11 * 3600 + 10 * 60, 11 * 3600 + 20 * 60},
  };
  tv::test::DataFiles data;
  for (const Case& c : cases) {
    const std::string path = data.Find(std::string("igc/") + c.name);
    if (path.empty()) continue;
    SCOPED_TRACE(c.name);
    Clear();
    ASSERT_EQ(ReadIGCFile_TVTK(path.c_str(), TVTK_KIND_TRACKS), 1);
    int32_t first = -1, last = -1, from = -1, to = -1;
    ASSERT_EQ(GetTrackSegment_TVTK(0, 1, &first, &last), 1);
    ASSERT_EQ(GetInAirFromTo_TVTK(0, 1, 2.0, &from, &to), 1);
    EXPECT_LT(first, from);
    EXPECT_LT(from, to);
    EXPECT_LT(to, last);
    const int32_t air = GetAirtime_TVTK(0, 1, 2.0);
    EXPECT_EQ(air, GetElapsedTime_TVTK(0, from, to));
    EXPECT_GT(air, 0);
    EXPECT_LE(air, GetElapsedTime_TVTK(0, first, last));
    EXPECT_GE(air, c.minAirShare * GetElapsedTime_TVTK(0, first, last));
    if (c.landingFrom >= 0) {
      EXPECT_GE(SecondOfDay(to), c.landingFrom);
      EXPECT_LE(SecondOfDay(to), c.landingTo);
    }
  }
  TV_SKIP_IF_ANY_MISSING(data);
}

// Trimming a real flight keeps the flight and ten ground points each side.
TEST_F(IgcFlightTest, TrimmingARealFlightKeepsItsAirborneTime) {
  const std::string path = SharedData("igc/92GV66G1.igc");
  TV_SKIP_IF_EMPTY(path);
  ASSERT_EQ(ReadIGCFile_TVTK(path.c_str(), TVTK_KIND_TRACKS), 1);
  int32_t from = -1, to = -1;
  GetInAirFromTo_TVTK(0, 1, 2.0, &from, &to);
  const int32_t last = GetTrackDataCount_TVTK(0) - 1;
  const int32_t takeOffTime = GetTrackUnixUTC_TVTK(0, from);
  ASSERT_EQ(RemoveStoppingData_TVTK(0), 1);
  EXPECT_EQ(GetTrackDataCount_TVTK(0),
            (to - from + 1) + std::min(10, from) + std::min(10, last - to - 1) + 1);
  EXPECT_EQ(GetTrackUnixUTC_TVTK(0, std::min(10, from)), takeOffTime);
}

}  // namespace
