/*
 * Turns one record's bytes into a point. Full and point-of-interest records set the running time
 * and position outright, and compact records add signed differences to them. Either way, the
 * updated position and time become geodetic coordinates and Unix UTC. The state carries from call
 * to call, so a sector's records must be decoded in order.
 */
#include "log_record.h"

#include "ecef_geodetic.h"
#include "gps_time.h"

namespace tv::loggerlink {
namespace {

// Bits of the full record's time word: the week below, the seconds above.
constexpr uint32_t kWeekMask = 0xFFF;
constexpr int kSecondsShift = 12;

void ReadFullRecord(DecoderState& state, const uint8_t* b) {
  const uint32_t word = FullRecordField(b + 2);
  // Example: word 0x00A00400 gives week 0x400 (1024) and 0xA00 (2560) seconds into it.
  state.gpsTime = GpsSeconds(static_cast<int32_t>(word & kWeekMask),
                             static_cast<int32_t>(word >> kSecondsShift));
  state.x = static_cast<int32_t>(FullRecordField(b + 6));
  state.y = static_cast<int32_t>(FullRecordField(b + 10));
  state.z = static_cast<int32_t>(FullRecordField(b + 14));
}

void ReadCompactRecord(DecoderState& state, const uint8_t* b) {
  // Signed 16-bit time step: bytes 0xFF 0xFE move the time back 2 seconds.
  state.gpsTime += static_cast<int16_t>((b[2] << 8) | b[3]);
  // dx takes b[4] and b[5]'s top two bits, dy takes b[6]'s high nibble and b[5]'s low six bits,
  // and dz takes b[6]'s low two bits and b[7].
  const uint32_t dx = (static_cast<uint32_t>(b[4]) << 2) | (b[5] >> 6);
  const uint32_t dy = (static_cast<uint32_t>(b[6] >> 4) << 6) | (b[5] & 0x3F);
  const uint32_t dz = (static_cast<uint32_t>(b[6] & 0x03) << 8) | b[7];
  // Unsigned sums: a run of differences past the 32-bit range wraps.
  state.x = static_cast<int32_t>(static_cast<uint32_t>(state.x) + CompactDifference(dx));
  state.y = static_cast<int32_t>(static_cast<uint32_t>(state.y) + CompactDifference(dy));
  state.z = static_cast<int32_t>(static_cast<uint32_t>(state.z) + CompactDifference(dz));
}

}  // namespace

int32_t DecodeRecord(DecoderState& state, const uint8_t* b, int32_t remaining, LogPoint* point) {
  const uint8_t type = b[0] >> 4;
  int32_t size;
  if (type == kFullRecord || type == kPoiRecord) {
    // Checked before any read, so a truncated record leaves state and point untouched.
    if (remaining < kFullRecordSize) return kTruncatedRecord;
    ReadFullRecord(state, b);
    size = kFullRecordSize;
  } else if (type == kCompactRecord) {
    if (remaining < kCompactRecordSize) return kTruncatedRecord;
    ReadCompactRecord(state, b);
    size = kCompactRecordSize;
  } else {
    return kUnknownRecord;
  }
  EcefToGeodetic(state.x, state.y, state.z, &point->latitude, &point->longitude, &point->altitude);
  point->time = GpsSecondsToUnixTime(state.gpsTime);
  point->poi = type == kPoiRecord ? 1 : 0;
  return size;
}

}  // namespace tv::loggerlink
