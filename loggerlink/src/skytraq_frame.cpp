// The frame layer of SkyTraqLogger: send a frame, receive one, wait for the
// acknowledgement of a command or for a reply of a given id.
#include <cstring>
#include <vector>

#include "skytraq_logger.h"
#include "skytraq_messages.h"

namespace tv::loggerlink {
namespace {
// Bytes examined for a start sequence before the hunt gives up.
constexpr int32_t kHuntLimit = 250;
// Frames examined for an acknowledgement or a reply.
constexpr int32_t kFramesExamined = 3;
}  // namespace

int32_t SkyTraqLogger::SendFrame(const uint8_t* payload, int32_t n) {
  port_.Purge();  // any reply is then read from a clean queue
  if (n < 0 || n > kMaxPayload || (n > 0 && !payload)) return kNoFrame;
  uint8_t frame[kMaxPayload + kFrameOverhead];
  frame[0] = kFrameStart[0];
  frame[1] = kFrameStart[1];
  frame[2] = static_cast<uint8_t>(n >> 8);
  frame[3] = static_cast<uint8_t>(n);
  if (n > 0) std::memcpy(frame + 4, payload, static_cast<size_t>(n));
  frame[4 + n] = XorOf(payload, static_cast<size_t>(n));
  frame[5 + n] = kFrameEnd[0];
  frame[6 + n] = kFrameEnd[1];
  const int32_t size = n + kFrameOverhead;
  return port_.WriteBlock(frame, size) == size ? kFrameOk : kNoFrame;
}

bool SkyTraqLogger::HuntFrameStart() {
  int32_t j = 0;
  for (int32_t examined = 0; examined < kHuntLimit; ++examined) {
    const int16_t byte = port_.ReadByte(kByteTimeoutMs);
    if (byte < 0) return false;
    if (byte == kFrameStart[j]) {
      ++j;
    } else {
      j = byte == kFrameStart[0] ? 1 : 0;
    }
    if (j == 2) return true;
  }
  return false;
}

int32_t SkyTraqLogger::ReceiveFrame(uint8_t* buffer, int32_t l) {
  if (!HuntFrameStart()) return kNoFrame;
  const int16_t high = port_.ReadByte(kByteTimeoutMs);
  if (high < 0) return kNoFrame;
  const int16_t low = port_.ReadByte(kByteTimeoutMs);
  if (low < 0) return kNoFrame;
  const int32_t n = (high << 8) | low;
  if (n < l) return kNoReply;  // the rest of that frame stays queued
  std::vector<uint8_t> payload(static_cast<size_t>(n));
  if (n > 0 && port_.ReadBlock(payload.data(), n, kByteTimeoutMs) < n) return kNoReply;
  const int16_t checksum = port_.ReadByte(kByteTimeoutMs);
  if (checksum < 0) return kNoReply;
  port_.ReadByte(kByteTimeoutMs);  // the end sequence, not examined
  port_.ReadByte(kByteTimeoutMs);
  if (checksum != XorOf(payload.data(), payload.size())) return kNoReply;
  if (l > 0) std::memcpy(buffer, payload.data(), static_cast<size_t>(l));
  return kFrameOk;
}

int32_t SkyTraqLogger::WaitAck(uint8_t id) {
  for (int32_t frame = 0; frame < kFramesExamined; ++frame) {
    uint8_t payload[2] = {};
    if (ReceiveFrame(payload, 2) != kFrameOk) return kNoReply;
    if (payload[0] == kAckId && payload[1] == id) return kFrameOk;
    if (payload[0] == kNakId) return kNak;
  }
  return kNoReply;
}

int32_t SkyTraqLogger::SendCommand(uint8_t id, const uint8_t* payload, int32_t n) {
  if (SendFrame(payload, n) != kFrameOk) return kNoFrame;
  return WaitAck(id);
}

int32_t SkyTraqLogger::ReceiveMessage(uint8_t id, uint8_t* buffer, int32_t l) {
  for (int32_t frame = 0; frame < kFramesExamined; ++frame) {
    const int32_t result = ReceiveFrame(buffer, l);
    if (result < 0) return result;
    if (l > 0 && buffer[0] == id) return l;
  }
  return kNoReply;
}

}  // namespace tv::loggerlink
