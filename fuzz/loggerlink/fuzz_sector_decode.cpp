// The log decoder on any bytes: the whole sectors as a download's image, the
// rest as one sector cut short, then the per-point answers on what came out.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "log_decode.h"

namespace {

using tv::loggerlink::DecodedLog;
using tv::loggerlink::kCompactRecordSize;
using tv::loggerlink::kSectorSize;

// Traps at once so the fuzzer records a crash when a property fails.
void Check(bool holds) {
  if (!holds) __builtin_trap();
}

// Each point must take at least one compact record's bytes, so size / kCompactRecordSize bounds
// the count. poiList must hold exactly the flagged points, in strictly increasing order.
void CheckLog(const DecodedLog& log, size_t size) {
  Check(log.points.size() <= size / kCompactRecordSize);
  size_t pois = 0;
  for (const auto& p : log.points) {
    Check(std::isfinite(p.latitude) && std::fabs(p.latitude) <= 180.0);
    Check(std::isfinite(p.longitude) && std::fabs(p.longitude) <= 180.0);
    Check(std::isfinite(p.altitude));
    Check(p.poi == 0 || p.poi == 1);
    pois += static_cast<size_t>(p.poi);
  }
  Check(pois == log.poiList.size());
  for (size_t k = 0; k < log.poiList.size(); ++k) {
    const int32_t i = log.poiList[k];
    Check(i >= 0 && static_cast<size_t>(i) < log.points.size());
    Check(log.points[static_cast<size_t>(i)].poi == 1);
    Check(k == 0 || i > log.poiList[k - 1]);
  }
}

// Asks about indices -1 through count, so both ends are one past the valid range, and stops before
// 64. The buffer is refilled with 'x' each round, so a missing terminator shows up in strlen.
void Ask(const DecodedLog& log) {
  const auto count = static_cast<int32_t>(log.points.size());
  char name[32];
  for (int32_t i = -1; i <= count && i < 64; ++i) {
    std::memset(name, 'x', sizeof name);
    tv::loggerlink::TrackName(log, i, name, sizeof name);
    if (count > 0) Check(std::strlen(name) <= 25);
    double lat, lon, alt;
    int32_t time;
    tv::loggerlink::PointData(log, i, &lat, &lon, &alt, &time);
    // Passes a length of 8, shorter than the buffer, to exercise truncation.
    tv::loggerlink::PoiName(log, i, name, 8);
    Check(tv::loggerlink::PoiIndex(log, i) < count);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodedLog log;
  // Whole sectors go to DecodeImage and the rest to DecodeSector. For example, 2 × kSectorSize +
  // 10 bytes gives 2 sectors and a tail of 10.
  const auto sectors = static_cast<int32_t>(size / kSectorSize);
  tv::loggerlink::DecodeImage(data, sectors, log);
  const auto tail = static_cast<int32_t>(size % kSectorSize);
  DecodedLog cut;
  const int32_t consumed =
      tv::loggerlink::DecodeSector(data + static_cast<size_t>(sectors) * kSectorSize, tail, cut);
  // The cut sector may not report using more bytes than it was given.
  Check(consumed >= 0 && consumed <= tail);
  CheckLog(log, static_cast<size_t>(sectors) * kSectorSize);
  CheckLog(cut, static_cast<size_t>(tail));
  Ask(log);
  Ask(cut);
  return 0;
}
