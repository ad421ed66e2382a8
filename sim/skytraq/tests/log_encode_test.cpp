// The simulator's log image in its own terms: the records each fix takes,
// sectors, erased memory, and the logger's GPS clock. The library's decoder
// reads these images back in Loggerlink's own tests.
#include "skytraq_sim/log_encode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "skytraq_sim/log_format.h"
#include "tv/platform.h"
#include "tv/testsupport.h"

namespace {

using skytraq_sim::EncodeLog;
using skytraq_sim::Fix;
using skytraq_sim::kCompactBytes;
using skytraq_sim::kCompactKind;
using skytraq_sim::kErasedByte;
using skytraq_sim::kFullBytes;
using skytraq_sim::kFullKind;
using skytraq_sim::kPoiKind;
using skytraq_sim::kSectorBytes;

// Metres per degree of latitude, near enough to place fixes metres apart.
constexpr double kMetresPerDegree = 111320.0;

int64_t Utc(int32_t y, int32_t mo, int32_t d, int32_t h, int32_t mi, int32_t s) {
  return PlatformDaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
}

// The kind of the record that starts at `at`.
uint8_t KindAt(const std::vector<uint8_t>& image, size_t at) {
  return image[at] >> 4;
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

TEST(LogEncode, GlideTakesCompactRecords) {
  const auto fixes = Glide(2000, Utc(2021, 7, 3, 10, 0, 0));
  const auto image = EncodeLog(fixes);
  // Each sector: one full record, then compact records while they fit.
  const size_t perSector = 1 + (kSectorBytes - kFullBytes) / kCompactBytes;
  EXPECT_EQ(image.size() / kSectorBytes, (fixes.size() + perSector - 1) / perSector);
  for (size_t s = 0; s < image.size(); s += kSectorBytes) {
    EXPECT_EQ(KindAt(image, s), kFullKind) << "sector " << s / kSectorBytes;
    EXPECT_EQ(KindAt(image, s + kFullBytes), kCompactKind) << "sector " << s / kSectorBytes;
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
    const auto image = EncodeLog({first, c.next});
    EXPECT_EQ(KindAt(image, kFullBytes), c.next.poi ? kPoiKind : kFullKind);
  }
  const auto small = EncodeLog({first, {30.0, -97.0, 200.0, t + 32767}});
  EXPECT_EQ(KindAt(small, kFullBytes), kCompactKind);  // still compact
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
  ASSERT_EQ(image.size(), static_cast<size_t>(kSectorBytes));
  for (uint8_t b : image) ASSERT_EQ(b, kErasedByte);
}

// Before the logger's first week and past the weeks its records count.
TEST(LogEncode, TimesTheLogCannotHoldAreLeftOut) {
  const auto image = EncodeLog({{47.0, 11.0, 500.0, Utc(1999, 8, 21, 0, 0, 0)},
                                {47.0, 11.0, 500.0, Utc(2005, 1, 1, 0, 0, 0)},
                                {47.0, 11.0, 500.0, Utc(2080, 1, 1, 0, 0, 0)}});
  EXPECT_EQ(KindAt(image, 0), kFullKind);
  EXPECT_EQ(image[kFullBytes], kErasedByte);  // one record, then erased memory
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
