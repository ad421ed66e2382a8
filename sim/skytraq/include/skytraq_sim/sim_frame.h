// The logger's binary message frame: 0xA0 0xA1, payload length (16-bit,
// big-endian), payload, exclusive-or of the payload, 0x0D 0x0A.
#ifndef SKYTRAQ_SIM_SIM_FRAME_H
#define SKYTRAQ_SIM_SIM_FRAME_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace skytraq_sim {

using Bytes = std::vector<uint8_t>;

inline constexpr uint8_t kAck = 0x83;
inline constexpr uint8_t kNak = 0x84;

// Exclusive-or of the bytes.
uint8_t Xor(const uint8_t* data, size_t n);

// The frame of `payload`; with `corruptChecksum` its checksum byte is wrong.
Bytes Frame(const Bytes& payload, bool corruptChecksum = false);

// Finds frames in a byte stream, one byte at a time.
class FrameReader {
 public:
  enum Result { kNothing, kFrame, kBadChecksum };
  // The longest payload taken; a longer length field restarts the hunt.
  static constexpr uint16_t kMaxPayload = 1024;

  // Takes the next byte. kFrame when it completes a frame whose checksum
  // holds, kBadChecksum when it completes one whose checksum does not; the
  // payload is then in payload(). Bytes that break the frame's shape start
  // the hunt for the next start sequence.
  Result Feed(uint8_t byte);
  const Bytes& payload() const { return payload_; }
  void Reset() { stage_ = kStart1; }

 private:
  enum Stage { kStart1, kStart2, kLength1, kLength2, kPayload, kChecksum, kEnd1, kEnd2 };
  Stage stage_ = kStart1;
  uint16_t length_ = 0;
  uint8_t checksum_ = 0;
  Bytes payload_;
};

}  // namespace skytraq_sim

#endif
