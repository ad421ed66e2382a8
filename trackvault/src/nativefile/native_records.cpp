/*
 * Decodes the records of older file versions into store values by reading each field from a fixed
 * byte offset that depends on the record's size. DecodeWaypointRecord serves both waypoints and
 * route points, and PointFields carries the result to the callers' setters. DecodeOldPoint turns
 * the small track points of early versions into TrackData. Every field is copied out with memcpy,
 * so a record needs no alignment. Every text is copied into a fixed buffer and then
 * NUL-terminated.
 */
#include "nativefile/native_records.h"

#include <cstring>

namespace tv::native {
namespace {

// Id field of the records up to version 4: 8 bytes, not always terminated.
constexpr size_t kShortIdSize = 8;
// Comment field of the version-4 record.
constexpr size_t kShortCommentSize = 44;

// Reads a value of type T from any byte offset; memcpy avoids unaligned or type-punned access into
// the byte buffer.
template <typename T>
T At(const uint8_t* record, size_t offset) {
  T value;
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

// out must have room for size + 1 bytes, because the terminator goes after the copied bytes; both
// PointFields arrays are one byte longer than their largest field.
void Text(char* out, const uint8_t* record, size_t offset, size_t size) {
  std::memcpy(out, record + offset, size);
  out[size] = 0;
}

}  // namespace

PointFields DecodeWaypointRecord(const uint8_t* record, size_t size, bool routePoint) {
  PointFields f;
  f.latitude = At<double>(record, 0);
  f.longitude = At<double>(record, 8);
  switch (size) {
    case 32:
      Text(f.id, record, 24, kShortIdSize);
      break;
    case 76:
      f.dst = At<float>(record, 16);
      f.symbol = At<uint16_t>(record, 20);
      f.display = At<uint16_t>(record, 22);
      Text(f.id, record, 24, kShortIdSize);
      if (routePoint) Text(f.comment, record, 32, kShortCommentSize);
      break;
    // Only this layout and the 120-byte one carry altitude.
    case 116:
      f.altitude = At<float>(record, 16);
      f.dst = At<float>(record, 20);
      f.symbol = At<uint16_t>(record, 24);
      f.display = At<uint16_t>(record, 26);
      Text(f.id, record, 28, kNameSize);
      Text(f.comment, record, 52, kCommentSize);
      break;
    // Any size other than 32, 76 or 116 takes the offsets of the 120-byte record, which alone has
    // a radius at 20.
    default:  // 120, the record of the store
      f.altitude = At<float>(record, 16);
      f.radius = At<uint16_t>(record, 20);
      f.dst = At<float>(record, 24);
      f.symbol = At<uint16_t>(record, 28);
      f.display = At<uint16_t>(record, 30);
      Text(f.id, record, 32, kNameSize);
      Text(f.comment, record, 56, kCommentSize);
      break;
  }
  return f;
}

TrackData DecodeOldPoint(const uint8_t* record, size_t size) {
  TrackData d{};
  d.latitude = At<double>(record, 0);
  d.longitude = At<double>(record, 8);
  d.time = At<uint32_t>(record, 16);
  d.segment = At<int16_t>(record, 20);
  // A 24-byte record ends after the 2-byte segment at 20, so only 32-byte records have an
  // altitude, at 24.
  if (size >= 32) d.altitude = At<float>(record, 24);
  return d;
}

}  // namespace tv::native
