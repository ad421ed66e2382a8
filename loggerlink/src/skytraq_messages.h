// The SkyTraq binary message frame and the logger's messages.
//
// Frame (numbers big-endian): 0xA0 0xA1, payload length N (16 bits), N
// payload bytes of which the first is the message id, the exclusive-or of
// the payload bytes, 0x0D 0x0A.
#ifndef LOGGERLINK_SKYTRAQ_MESSAGES_H
#define LOGGERLINK_SKYTRAQ_MESSAGES_H

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "loggerlink/loggerlink.h"

namespace tv::loggerlink {

inline constexpr uint8_t kFrameStart[2] = {0xA0, 0xA1};
inline constexpr uint8_t kFrameEnd[2] = {0x0D, 0x0A};
// Start sequence, length, checksum and end sequence around the payload.
inline constexpr int32_t kFrameOverhead = 7;

// Message ids.
inline constexpr uint8_t kAckId = 0x83;       // payload: 0x83, acknowledged id
inline constexpr uint8_t kNakId = 0x84;       // payload: 0x84, refused id
inline constexpr uint8_t kIdentifyId = 0x02;  // payload: 0x02 0x01
inline constexpr uint8_t kIdentifyReplyId = LOGGERLINK_DEVICE_ID;
inline constexpr uint8_t kSetSpeedId = 0x05;  // payload: 0x05 0x00 code attribute
inline constexpr uint8_t kLogStatusId = 0x17;
inline constexpr uint8_t kLogStatusReplyId = 0x94;
inline constexpr uint8_t kEraseLogId = 0x19;
inline constexpr uint8_t kReadSectorId = 0x1B;  // payload: 0x1B, sector number (one byte)
inline constexpr uint8_t kReadLogId = 0x1D;     // payload: 0x1D, start, count (16 bits each)

// Payload bytes of the identify reply and of the log status reply read.
inline constexpr int32_t kIdentifyReplySize = 14;
inline constexpr int32_t kLogStatusReplySize = 9;
// Little-endian 16-bit fields of the log status reply.
inline constexpr int32_t kFreeSectorsOffset = 5;
inline constexpr int32_t kTotalSectorsOffset = 7;

// The one-transfer stream ends with a trailer that carries the exclusive-or
// of the whole image at kTrailerChecksumOffset.
inline constexpr int32_t kTrailerSize = 19;
inline constexpr int32_t kTrailerChecksumOffset = 13;

// Each sector of the sector-by-sector stream ends with this marker and one
// checksum byte.
inline constexpr uint8_t kSectorEndMarker[] = {'E', 'N', 'D', 0,   'C', 'H', 'E',
                                               'C', 'K', 'S', 'U', 'M', '='};
inline constexpr int32_t kSectorEndMarkerSize = sizeof kSectorEndMarker;

// The speeds the logger can be set to; a speed's code in the set-serial-speed
// command is its index here. Another rate is sent as kDefaultSpeedCode.
inline constexpr int32_t kDeviceBauds[] = LOGGERLINK_DOWNLOAD_BAUDS;
inline constexpr uint8_t kDefaultSpeedCode = 3;
static_assert(kDeviceBauds[kDefaultSpeedCode] == LOGGERLINK_COMMAND_BAUD);

constexpr uint8_t SpeedCodeOf(int32_t baud) {
  for (uint8_t code = 0; code < std::size(kDeviceBauds); ++code) {
    if (kDeviceBauds[code] == baud) return code;
  }
  return kDefaultSpeedCode;
}

inline uint8_t XorOf(const uint8_t* bytes, size_t n) {
  uint8_t x = 0;
  for (size_t i = 0; i < n; ++i) x ^= bytes[i];
  return x;
}

}  // namespace tv::loggerlink

#endif
