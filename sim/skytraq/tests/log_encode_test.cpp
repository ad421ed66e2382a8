// The simulator's log image decodes to the flight it was made from.
#include "skytraq_sim/log_encode.h"

#include <gtest/gtest.h>

#include <cmath>

#include "log_decode.h"
#include "skytraq_sim/log_format.h"
#include "tv/platform.h"
#include "tv/testsupport.h"

namespace {

using skytraq_sim::EncodeLog;
using skytraq_sim::Fix;
using tv::loggerlink::DecodedLog;
using tv::loggerlink::kSectorSize;

// Metres per degree of latitude, near enough to bound a position error.
constexpr double kMetresPerDegree = 111320.0;
// Whole-metre earth-centred coordinates put a position at most
// sqrt(3) / 2 m from where it was.
constexpr double kQuantisation = 0.87;

int64_t Utc(int32_t y, int32_t mo, int32_t d, int32_t h, int32_t mi, int32_t s) {
  return PlatformDaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
}

DecodedLog Decode(const std::vector<uint8_t>& image) {
  DecodedLog log;
  tv::loggerlink::DecodeImage(image.data(), static_cast<int32_t>(image.size() / kSectorSize), log);
  return log;
}

double Distance(const tv::loggerlink::LogPoint& p, const Fix& f) {
  const double north = (p.latitude - f.latitude) * kMetresPerDegree;
  const double east =
      (p.longitude - f.longitude) * kMetresPerDegree * std::cos(f.latitude / 57.29577951308232);
  const double up = p.altitude - f.altitude;
  return std::sqrt(north * north + east * east + up * up);
}

void ExpectRoundTrip(const std::vector<Fix>& fixes) {
  const auto image = EncodeLog(fixes);
  ASSERT_EQ(image.size() % kSectorSize, 0u);
  const DecodedLog log = Decode(image);
  ASSERT_EQ(log.points.size(), fixes.size());
  for (size_t i = 0; i < fixes.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "fix " << i);
    EXPECT_EQ(log.points[i].time, fixes[i].time);
    EXPECT_LE(Distance(log.points[i], fixes[i]), kQuantisation);
    EXPECT_EQ(log.points[i].poi, fixes[i].poi ? 1 : 0);
  }
}

// A glide at 12 m/s to the north-east, one fix a second.
std::vector<Fix> Glide(int32_t n, int64_t start) {
  std::vector<Fix> fixes;
  for (int32_t i = 0; i < n; ++i) {
    fixes.push_back({47.0 + i * 8.5 / kMetresPerDegree, 11.0 + i * 12.4 / kMetresPerDegree,
                     2000.0 - i * 0.9, start + i});
  }
  return fixes;
}

TEST(LogEncode, GlideRoundTripsAndTakesCompactRecords) {
  const auto fixes = Glide(2000, Utc(2021, 7, 3, 10, 0, 0));
  ExpectRoundTrip(fixes);
  const auto image = EncodeLog(fixes);
  // Each sector: one full record, then compact records while they fit.
  const size_t perSector = 1 + (kSectorSize - 18) / 8;
  EXPECT_EQ(image.size() / kSectorSize, (fixes.size() + perSector - 1) / perSector);
  for (size_t s = 0; s < image.size(); s += kSectorSize) {
    EXPECT_EQ(image[s] >> 4, 4) << "sector " << s / kSectorSize;
  }
}

TEST(LogEncode, FullRecordWhereACompactOneCannotHoldTheStep) {
  const int64_t t = Utc(2012, 5, 2, 12, 0, 0);
  struct Case {
    const char* name;
    Fix next;
  };
  const Fix first{30.0, -97.0, 200.0, t};
  const Case cases[] = {
      {"time gap over 32767 s", {30.0, -97.0, 200.0, t + 32768}},
      {"time back over 32768 s", {30.0, -97.0, 200.0, t - 32769}},
      {"jump of 600 m", {30.0 + 600 / kMetresPerDegree, -97.0, 200.0, t + 1}},
      {"point of interest", {30.0, -97.0, 200.0, t + 1, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRoundTrip({first, c.next});
    const auto image = EncodeLog({first, c.next});
    EXPECT_EQ(image[18] >> 4, c.next.poi ? 6 : 4);
  }
  const auto small = EncodeLog({first, {30.0, -97.0, 200.0, t + 32767}});
  EXPECT_EQ(small[18] >> 4, 8);  // still compact
}

TEST(LogEncode, CompactRecordsAcrossALeapSecondKeepUtcTimes) {
  const int64_t t = Utc(2016, 12, 31, 23, 59, 57);
  ExpectRoundTrip({{47.0, 11.0, 900.0, t},
                   {47.0, 11.0, 900.0, t + 1},
                   {47.0, 11.0, 900.0, t + 2},
                   {47.0, 11.0, 900.0, t + 3},
                   {47.0, 11.0, 900.0, t + 4}});
}

TEST(LogEncode, EveryQuadrantRoundTrips) {
  const int64_t t = Utc(2019, 4, 6, 23, 59, 0);
  ExpectRoundTrip({{47.5, 170.3, 400.0, t},
                   {-47.5, 170.3, -46.0, t + 5},
                   {-47.5, -170.3, 10.0, t + 10},
                   {47.5, -170.3, 3000.0, t + 15},
                   {0.0, 0.0, 0.0, t + 20}});
}

// The logger's clock reads GPS time: its first week began at 1999-08-22
// 00:00:00 GPS, and GPS runs ahead of UTC by the leap seconds in force.
TEST(LogClock, GpsSecondsSinceTheFirstWeekOfUtcInstants) {
  struct Case {
    int64_t utc;
    int64_t gpsSeconds;
  };
  const int64_t week = 604800;
  const Case cases[] = {
      {Utc(1999, 8, 21, 23, 59, 47), 0},
      {Utc(1999, 8, 29, 0, 0, 0), week + 13},
      {Utc(2005, 12, 31, 23, 59, 59), Utc(2006, 1, 1, 0, 0, 12) - Utc(1999, 8, 22, 0, 0, 0)},
      {Utc(2006, 1, 1, 0, 0, 0), Utc(2006, 1, 1, 0, 0, 14) - Utc(1999, 8, 22, 0, 0, 0)},
      {Utc(2016, 12, 31, 23, 59, 59), Utc(2017, 1, 1, 0, 0, 16) - Utc(1999, 8, 22, 0, 0, 0)},
      {Utc(2017, 1, 1, 0, 0, 0), Utc(2017, 1, 1, 0, 0, 18) - Utc(1999, 8, 22, 0, 0, 0)},
      {Utc(2019, 4, 6, 23, 59, 42), 1024 * week},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utc);
    EXPECT_EQ(skytraq_sim::LoggerGpsSeconds(c.utc), c.gpsSeconds);
  }
}

TEST(LogEncode, NoFixGivesOneErasedSector) {
  const auto image = EncodeLog({});
  ASSERT_EQ(image.size(), static_cast<size_t>(kSectorSize));
  for (uint8_t b : image) ASSERT_EQ(b, 0xFF);
}

TEST(LogEncode, TimesTheLogCannotHoldAreLeftOut) {
  const int64_t t = Utc(2005, 1, 1, 0, 0, 0);
  const auto log = Decode(EncodeLog({{47.0, 11.0, 500.0, Utc(1999, 8, 21, 0, 0, 0)},
                                     {47.0, 11.0, 500.0, t},
                                     {47.0, 11.0, 500.0, Utc(2080, 1, 1, 0, 0, 0)}}));
  ASSERT_EQ(log.points.size(), 1u);
  EXPECT_EQ(log.points[0].time, t);
}

TEST(LogEncode, IgcFlightsRoundTrip) {
  tv::test::DataFiles data;
  for (const char* name :
       {"lad_lod_extensions.igc", "2016-11-08-xcs-aaa-02.igc", "92GV66G1.igc", "example.igc"}) {
    SCOPED_TRACE(name);
    const std::string path = data.Find(std::string("igc/") + name);
    if (path.empty()) continue;
    std::vector<Fix> fixes;
    ASSERT_TRUE(skytraq_sim::ReadIgcFixes(path, &fixes));
    ASSERT_FALSE(fixes.empty());
    ExpectRoundTrip(fixes);
  }
  TV_SKIP_IF_ANY_MISSING(data);
}

TEST(LogEncode, IgcTimesRollOverMidnight) {
  const std::string path = tv::test::SharedData("igc/2016-11-08-xcs-aaa-02.igc");
  TV_SKIP_IF_EMPTY(path);
  std::vector<Fix> fixes;
  ASSERT_TRUE(skytraq_sim::ReadIgcFixes(path, &fixes));
  EXPECT_EQ(fixes.front().time, Utc(2016, 11, 8, 22, 43, 17));
  EXPECT_EQ(fixes.back().time, Utc(2016, 11, 9, 4, 43, 1));
}

TEST(LogEncode, UnreadableIgcFails) {
  std::vector<Fix> fixes;
  EXPECT_FALSE(skytraq_sim::ReadIgcFixes("/nonexistent/flight.igc", &fixes));
}

}  // namespace
