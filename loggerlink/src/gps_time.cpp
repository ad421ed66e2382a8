#include "gps_time.h"

#include <array>
#include <cstddef>

namespace tv::loggerlink {
namespace {

// GPS-UTC offset (seconds) from a UTC instant on.
struct LeapStep {
  int64_t utcStart;  // Unix UTC seconds
  int32_t offset;    // seconds GPS time runs ahead of UTC
};

// The offset at the start of week 0, which kGpsWeekZeroUnixTime includes.
constexpr int32_t kWeekZeroOffset = 13;

constexpr std::array<LeapStep, 6> kLeapSteps{{
    {0, kWeekZeroOffset},
    {1136073600, 14},  // 2006-01-01
    {1230768000, 15},  // 2009-01-01
    {1341100800, 16},  // 2012-07-01
    {1435708800, 17},  // 2015-07-01
    {1483228800, 18},  // 2017-01-01
}};

// Unix UTC seconds of `gpsSeconds` under a GPS-UTC offset of `offset` seconds.
constexpr int64_t UnixUnder(int64_t gpsSeconds, int32_t offset) {
  return gpsSeconds + kGpsWeekZeroUnixTime + kWeekZeroOffset - offset;
}

}  // namespace

int32_t GpsSecondsToUnixTime(int64_t gpsSeconds) {
  // A step takes effect once the time under the offset before it reaches the
  // step's start, so the inserted second itself already reads one less.
  std::size_t k = kLeapSteps.size() - 1;
  while (k > 0 && UnixUnder(gpsSeconds, kLeapSteps[k - 1].offset) < kLeapSteps[k].utcStart) --k;
  return static_cast<int32_t>(UnixUnder(gpsSeconds, kLeapSteps[k].offset));
}

int64_t UnixTimeToGpsSeconds(int64_t unixTime) {
  std::size_t k = kLeapSteps.size() - 1;
  while (k > 0 && unixTime < kLeapSteps[k].utcStart) --k;
  return unixTime - kGpsWeekZeroUnixTime - kWeekZeroOffset + kLeapSteps[k].offset;
}

}  // namespace tv::loggerlink
