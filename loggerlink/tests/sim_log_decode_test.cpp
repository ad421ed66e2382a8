// The decoder against the simulator's log images: the simulator writes the
// log from its own statement of the format, so the two statements check each
// other. Every image decodes to the flight it was made from, to the metre
// the log keeps and to the second.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "log_decode.h"
#include "skytraq_sim/log_encode.h"
#include "skytraq_sim/sim_options.h"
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

TEST(SimLogDecode, FlightsOfEveryKindOfRecordComeBack) {
  const int64_t t = Utc(2012, 5, 2, 12, 0, 0);
  const Fix first{30.0, -97.0, 200.0, t};
  std::vector<Fix> glide;  // 12 m/s to the north-east, one fix a second
  for (int32_t i = 0; i < 2000; ++i) {
    glide.push_back({47.0 + i * 8.5 / kMetresPerDegree, 11.0 + i * 12.4 / kMetresPerDegree,
                     2000.0 - i * 0.9, Utc(2021, 7, 3, 10, 0, 0) + i});
  }
  const int64_t leap = Utc(2016, 12, 31, 23, 59, 57);
  const int64_t q = Utc(2019, 4, 6, 23, 59, 0);
  struct Case {
    const char* name;
    std::vector<Fix> fixes;
  };
  const Case cases[] = {
      {"a glide of compact records over many sectors", glide},
      {"time gap over 32767 s", {first, {30.0, -97.0, 200.0, t + 32768}}},
      {"time back over 32768 s", {first, {30.0, -97.0, 200.0, t - 32769}}},
      {"jump of 600 m", {first, {30.0 + 600 / kMetresPerDegree, -97.0, 200.0, t + 1}}},
      {"point of interest", {first, {30.0, -97.0, 200.0, t + 1, true}}},
      {"compact step of 32767 s", {first, {30.0, -97.0, 200.0, t + 32767}}},
      {"compact records across a leap second",
       {{47.0, 11.0, 900.0, leap},
        {47.0, 11.0, 900.0, leap + 1},
        {47.0, 11.0, 900.0, leap + 2},
        {47.0, 11.0, 900.0, leap + 3},
        {47.0, 11.0, 900.0, leap + 4}}},
      {"every quadrant",
       {{47.5, 170.3, 400.0, q},
        {-47.5, 170.3, -46.0, q + 5},
        {-47.5, -170.3, 10.0, q + 10},
        {47.5, -170.3, 3000.0, q + 15},
        {0.0, 0.0, 0.0, q + 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRoundTrip(c.fixes);
  }
}

TEST(SimLogDecode, TimesTheLogCannotHoldAreLeftOut) {
  const int64_t t = Utc(2005, 1, 1, 0, 0, 0);
  const auto log = Decode(EncodeLog({{47.0, 11.0, 500.0, Utc(1999, 8, 21, 0, 0, 0)},
                                     {47.0, 11.0, 500.0, t},
                                     {47.0, 11.0, 500.0, Utc(2080, 1, 1, 0, 0, 0)}}));
  ASSERT_EQ(log.points.size(), 1u);
  EXPECT_EQ(log.points[0].time, t);
}

TEST(SimLogDecode, IgcFlightsComeBack) {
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

// The simulator's --igc option serves a flight's fixes as its log.
TEST(SimLogDecode, TheIgcOptionServesTheFlightsFixes) {
  const std::string flight = tv::test::SharedData("igc/lad_lod_extensions.igc");
  TV_SKIP_IF_EMPTY(flight);
  skytraq_sim::LoggerConfig c;
  std::string error;
  ASSERT_TRUE(skytraq_sim::ParseOptions({"--igc", flight}, &c, &error)) << error;
  EXPECT_EQ(Decode(c.image).points.size(), 424u);
}

}  // namespace
