// The records of the SkyTraq log, each decoded from its bytes on its own. A
// sector of the log holds full records (absolute time and earth-centred
// position), compact records (differences to the record before) and
// point-of-interest records (a full record the pilot marked).
#ifndef LOGGERLINK_LOG_RECORD_H
#define LOGGERLINK_LOG_RECORD_H

#include <cstdint>

namespace tv::loggerlink {

// One decoded record.
struct LogPoint {
  double latitude;   // degrees, north positive
  double longitude;  // degrees, east positive
  double altitude;   // metres above the WGS 84 ellipsoid
  int32_t time;      // Unix UTC seconds
  int16_t poi;       // 1 for a point of interest, 0 otherwise
};

// Running values while one sector is decoded; a sector starts from zero.
struct DecoderState {
  int64_t gpsTime = 0;          // seconds on the GPS scale since the start of week 0
  int32_t x = 0, y = 0, z = 0;  // earth-centred earth-fixed coordinates, metres
};

// Record kinds, the high four bits of a record's first byte.
enum RecordType : uint8_t { kFullRecord = 4, kPoiRecord = 6, kCompactRecord = 8 };

inline constexpr int32_t kFullRecordSize = 18;    // bytes
inline constexpr int32_t kCompactRecordSize = 8;  // bytes
// A byte of erased log memory; where a record would start it ends the sector.
inline constexpr uint8_t kErasedByte = 0xFF;

// What DecodeRecord reports besides the bytes a record consumed.
inline constexpr int32_t kUnknownRecord = 0;
inline constexpr int32_t kTruncatedRecord = -1;

// A 32-bit field of a full record: two big-endian 16-bit halves, low half first.
inline uint32_t FullRecordField(const uint8_t* b) {
  return (static_cast<uint32_t>(b[2]) << 24) | (static_cast<uint32_t>(b[3]) << 16) |
         (static_cast<uint32_t>(b[0]) << 8) | b[1];
}

// A 10-bit position difference of a compact record: 0 to 511 as they are,
// 512 to 1023 as 511 - r (512 is -1, 1023 is -512).
inline int32_t CompactDifference(uint32_t raw) {
  return raw <= 511 ? static_cast<int32_t>(raw) : 511 - static_cast<int32_t>(raw);
}

// Decodes the record at `b`, of which `remaining` bytes are readable, into
// `state` and `*point`. Returns the bytes it consumed (18 or 8),
// kUnknownRecord for a record type the log does not have, or
// kTruncatedRecord when fewer bytes remain than the record needs; `*point`
// is written only on success.
int32_t DecodeRecord(DecoderState& state, const uint8_t* b, int32_t remaining, LogPoint* point);

}  // namespace tv::loggerlink

#endif
