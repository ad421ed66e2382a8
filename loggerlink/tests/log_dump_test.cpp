// The log dumps of real loggers decode to the points of the GPX files beside
// them, made by an independent reader of the same log format.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "gpx_points.h"
#include "log_decode.h"
#include "tv/testsupport.h"

namespace {

using tv::loggerlink::DecodedLog;
using tv::loggerlink::DecodeImage;
using tv::loggerlink::kSectorSize;
using namespace tv::loggerlink::test;

// The GPX holds positions to 9 decimals and elevations to the millimetre.
constexpr double kDegreeTolerance = 1e-9;
constexpr double kMetreTolerance = 1e-3;

// The dump as a download's image: whole sector slots, the last one padded
// with zero bytes as a short read leaves it.
std::string Image(const std::string& path) {
  std::string bytes = tv::test::ReadFile(path);
  bytes.resize((bytes.size() + kSectorSize - 1) / kSectorSize * kSectorSize, '\0');
  return bytes;
}

DecodedLog DecodeFile(const std::string& path) {
  const std::string image = Image(path);
  DecodedLog log;
  DecodeImage(reinterpret_cast<const uint8_t*>(image.data()),
              static_cast<int32_t>(image.size() / kSectorSize), log);
  return log;
}

void ExpectSamePosition(const tv::loggerlink::LogPoint& p, const GpxPoint& g) {
  EXPECT_NEAR(p.latitude, g.latitude, kDegreeTolerance);
  EXPECT_NEAR(p.longitude, g.longitude, kDegreeTolerance);
  EXPECT_NEAR(p.altitude, g.elevation, kMetreTolerance);
}

struct Dump {
  const char* name;
  size_t points, pois;
  // Points whose compact record carries a time difference above 32767: this
  // log reads the field as signed (a step back of 65536 - d seconds), the
  // reference as unsigned, so they lie 65536 s apart.
  std::set<size_t> signedSteps;
};

void PrintTo(const Dump& d, std::ostream* os) {
  *os << d.name;
}

class LogDump : public testing::TestWithParam<Dump> {};

TEST_P(LogDump, DecodesToTheReferencePointsAndTimes) {
  const Dump& d = GetParam();
  const std::string bin = tv::test::SharedData(std::string("skytraq/") + d.name + ".bin");
  TV_SKIP_IF_EMPTY(bin);
  const std::string gpx =
      tv::test::ReadFile(tv::test::SharedData(std::string("skytraq/") + d.name + ".gpx"));
  const auto track = GpxPoints(gpx, "trkpt");
  const auto waypoints = GpxPoints(gpx, "wpt");
  ASSERT_EQ(track.size(), d.points);
  ASSERT_EQ(waypoints.size(), d.pois);

  const DecodedLog log = DecodeFile(bin);
  ASSERT_EQ(log.points.size(), d.points);
  for (size_t i = 0; i < track.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "point " << i);
    ExpectSamePosition(log.points[i], track[i]);
    const int64_t step = d.signedSteps.count(i) ? 65536 : 0;
    EXPECT_EQ(log.points[i].time, track[i].time - step);
  }
  ASSERT_EQ(log.poiList.size(), d.pois);
  for (size_t k = 0; k < waypoints.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "point of interest " << k);
    const auto& p = log.points[static_cast<size_t>(log.poiList[k])];
    EXPECT_EQ(p.poi, 1);
    ExpectSamePosition(p, waypoints[k]);
    EXPECT_EQ(p.time, waypoints[k].time);
  }
}

INSTANTIATE_TEST_SUITE_P(Dumps, LogDump,
                         testing::Values(Dump{"skytraq", 217, 0, {}}, Dump{"skytraq-2", 93, 0, {}},
                                         Dump{"skytraq-realdata", 271, 0, {}},
                                         Dump{"skytraq-artificial", 43, 3, {12, 36}}),
                         [](const testing::TestParamInfo<Dump>& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

// The miniHomer dump is of a later log format: from byte 1520 of its first
// sector on it holds records of type 2, which this log does not have, and its
// weeks count from 1980 rather than from 1999. Its decoding stops at the first
// such record; the positions before it are the reference's first ones.
TEST(LogDumpOtherFormat, MiniHomerStopsAtItsFirstRecordOfAnotherType) {
  const std::string bin = tv::test::SharedData("skytraq/skytraq-miniHomer2_8.bin");
  TV_SKIP_IF_EMPTY(bin);
  const auto track = GpxPoints(
      tv::test::ReadFile(tv::test::SharedData("skytraq/skytraq-miniHomer2_8.gpx")), "trkpt");
  const std::string image = Image(bin);
  ASSERT_EQ(image[1520] >> 4, 2);
  DecodedLog log;
  EXPECT_EQ(tv::loggerlink::DecodeSector(reinterpret_cast<const uint8_t*>(image.data()),
                                         kSectorSize, log),
            1520);
  const DecodedLog whole = DecodeFile(bin);
  ASSERT_EQ(whole.points.size(), log.points.size());
  ASSERT_LE(whole.points.size(), track.size());
  for (size_t i = 0; i < whole.points.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "point " << i);
    ExpectSamePosition(whole.points[i], track[i]);
  }
}

}  // namespace
