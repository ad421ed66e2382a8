// Decoding the point, waypoint and route point records of every file version.
#ifndef TRACKVAULT_NATIVEFILE_NATIVE_RECORDS_H
#define TRACKVAULT_NATIVEFILE_NATIVE_RECORDS_H

#include <cstddef>
#include <cstdint>

#include "store/track_records.h"

namespace tv::native {

// A waypoint or route point as a record of some version gives it; texts are
// NUL-terminated.
struct PointFields {
  double latitude = 0, longitude = 0;
  float altitude = 0, dst = 0;
  uint16_t radius = 0, symbol = 0, display = 0;
  char id[kNameSize + 1] = {};
  char comment[kCommentSize + 1] = {};
};

// Fields of a waypoint record of `size` bytes (32, 76, 116 or 120). A 76-byte
// record gives its comment only to route points.
PointFields DecodeWaypointRecord(const uint8_t* record, size_t size, bool routePoint);

// A track point of a 24- or 32-byte record (versions up to 5): position,
// time, segment and (32 bytes) altitude; everything else zero.
TrackData DecodeOldPoint(const uint8_t* record, size_t size);

}  // namespace tv::native

#endif
