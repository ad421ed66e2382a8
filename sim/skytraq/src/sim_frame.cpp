/*
 * Wraps payloads in the logger's serial frame and picks frames back out of a byte stream. Frame
 * writes two start bytes, a big-endian 16-bit length, the payload, an exclusive-or checksum and
 * two end bytes. FrameReader is a state machine fed one byte at a time. It hunts for the start
 * pair and reports a result only once both end bytes have arrived.
 */
#include "skytraq_sim/sim_frame.h"

namespace skytraq_sim {
namespace {

constexpr uint8_t kStartByte1 = 0xA0, kStartByte2 = 0xA1;
constexpr uint8_t kEndByte1 = 0x0D, kEndByte2 = 0x0A;

}  // namespace

// Exclusive-or of n bytes; 0 when n is 0, so an empty payload's checksum is 0.
uint8_t Xor(const uint8_t* data, size_t n) {
  uint8_t x = 0;
  for (size_t i = 0; i < n; ++i) x ^= data[i];
  return x;
}

Bytes Frame(const Bytes& payload, bool corruptChecksum) {
  Bytes f{kStartByte1, kStartByte2, static_cast<uint8_t>(payload.size() >> 8),
          static_cast<uint8_t>(payload.size())};
  f.insert(f.end(), payload.begin(), payload.end());
  const uint8_t checksum = Xor(payload.data(), payload.size());
  f.push_back(corruptChecksum ? static_cast<uint8_t>(~checksum) : checksum);
  f.push_back(kEndByte1);
  f.push_back(kEndByte2);
  return f;
}

FrameReader::Result FrameReader::Feed(uint8_t byte) {
  switch (stage_) {
    case kStart1:
      if (byte == kStartByte1) stage_ = kStart2;
      break;
    case kStart2:
      // A second 0xA0 may itself be the start of the frame, so the reader keeps waiting for 0xA1
      // instead of starting over.
      stage_ = byte == kStartByte2 ? kLength1 : byte == kStartByte1 ? kStart2 : kStart1;
      break;
    case kLength1:
      length_ = static_cast<uint16_t>(byte << 8);
      stage_ = kLength2;
      break;
    case kLength2:
      length_ = static_cast<uint16_t>(length_ | byte);
      payload_.clear();
      stage_ = length_ == 0 ? kChecksum : length_ <= kMaxPayload ? kPayload : kStart1;
      break;
    case kPayload:
      payload_.push_back(byte);
      if (payload_.size() == length_) stage_ = kChecksum;
      break;
    case kChecksum:
      checksum_ = byte;
      stage_ = kEnd1;
      break;
    case kEnd1:
      stage_ = byte == kEndByte1 ? kEnd2 : kStart1;
      break;
    case kEnd2:
      stage_ = kStart1;
      if (byte != kEndByte2) break;
      // A wrong end byte has already reset the stage above, so the frame is dropped with no
      // result.
      return checksum_ == Xor(payload_.data(), payload_.size()) ? kFrame : kBadChecksum;
  }
  return kNothing;
}

}  // namespace skytraq_sim
