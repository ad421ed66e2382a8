#include "log_decode.h"

#include <algorithm>
#include <cstring>

#include "tv/platform.h"

namespace tv::loggerlink {
namespace {

// Bytes of the asctime text with its line feed and terminating zero.
constexpr int32_t kTimeTextSize = 26;

bool HasPoint(const DecodedLog& log, int32_t dno) {
  return dno >= 0 && static_cast<size_t>(dno) < log.points.size();
}

}  // namespace

int32_t DecodeSector(const uint8_t* data, int32_t length, DecodedLog& log) {
  DecoderState state;
  int32_t i = 0;
  while (i < length && data[i] != kErasedByte) {
    LogPoint point;
    const int32_t consumed = DecodeRecord(state, data + i, length - i, &point);
    if (consumed <= 0) break;
    if (point.poi) log.poiList.push_back(static_cast<int32_t>(log.points.size()));
    log.points.push_back(point);
    i += consumed;
  }
  return i;
}

int32_t DecodeImage(const uint8_t* image, int32_t sectors, DecodedLog& log) {
  // Room for the most points the sectors can hold, so that decoding never
  // grows the array: a download's image has arrived whole by now, so the
  // room is bounded by what the logger sent.
  if (sectors > 0) {
    log.points.reserve(log.points.size() + static_cast<size_t>(sectors) * kPointsPerSector);
  }
  for (int32_t k = 0; k < sectors; ++k) {
    if (DecodeSector(image + static_cast<size_t>(k) * kSectorSize, kSectorSize, log) == 0) break;
  }
  return static_cast<int32_t>(log.points.size());
}

int32_t PoiIndex(const DecodedLog& log, int32_t pno) {
  if (pno < 0 || static_cast<size_t>(pno) >= log.poiList.size()) return -1;
  return log.poiList[static_cast<size_t>(pno)];
}

void PointData(const DecodedLog& log, int32_t dno, double* latitude, double* longitude,
               double* altitude, int32_t* time) {
  if (!HasPoint(log, dno)) {
    *latitude = *longitude = *altitude = 0.0;
    *time = 0;
    return;
  }
  const LogPoint& p = log.points[static_cast<size_t>(dno)];
  *latitude = p.latitude;
  *longitude = p.longitude;
  *altitude = p.altitude;
  *time = p.time;
}

void TrackName(const DecodedLog& log, int32_t dno, char* buffer, int32_t size) {
  if (log.points.empty() || !buffer || size <= 0) return;
  char text[kTimeTextSize] = {};
  if (HasPoint(log, dno)) PlatformUtcText(log.points[static_cast<size_t>(dno)].time, text);
  const size_t n = std::min(std::strlen(text), static_cast<size_t>(size - 1));
  std::memset(buffer, 0, static_cast<size_t>(size));
  std::memcpy(buffer, text, n);
}

void PoiName(const DecodedLog& log, int32_t pno, char* buffer, int32_t size) {
  const int32_t dno = PoiIndex(log, pno);
  if (log.points.empty() || dno < 0) return;
  TrackName(log, dno, buffer, size);
}

}  // namespace tv::loggerlink
