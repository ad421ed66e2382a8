// Log records written byte by byte for the decoder tests.
#ifndef LOGGERLINK_TESTS_LOG_BYTES_H
#define LOGGERLINK_TESTS_LOG_BYTES_H

#include <cstdint>
#include <vector>

namespace tv::loggerlink::test {

using Bytes = std::vector<uint8_t>;

// A 32-bit value as the full record stores it: low half, then high half,
// each big-endian.
inline void PutField(Bytes& out, uint32_t v) {
  out.insert(out.end(), {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v),
                         static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16)});
}

// A full (type 4) or point-of-interest (type 6) record.
inline Bytes FullRecord(uint32_t week, uint32_t secondsOfWeek, int32_t x, int32_t y, int32_t z,
                        uint8_t type = 4) {
  Bytes out{static_cast<uint8_t>(type << 4), 0};
  PutField(out, (secondsOfWeek << 12) | week);
  PutField(out, static_cast<uint32_t>(x));
  PutField(out, static_cast<uint32_t>(y));
  PutField(out, static_cast<uint32_t>(z));
  return out;
}

// A compact record with raw 16-bit time and raw 10-bit position differences.
inline Bytes CompactRecord(uint16_t time, uint32_t dx, uint32_t dy, uint32_t dz) {
  return {0x80,
          0,
          static_cast<uint8_t>(time >> 8),
          static_cast<uint8_t>(time),
          static_cast<uint8_t>(dx >> 2),
          static_cast<uint8_t>(((dx & 3) << 6) | (dy & 0x3F)),
          static_cast<uint8_t>(((dy >> 6) << 4) | (dz >> 8)),
          static_cast<uint8_t>(dz)};
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace tv::loggerlink::test

#endif
