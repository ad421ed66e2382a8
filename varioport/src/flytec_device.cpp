// FlytecDevice: connection, sentences and the block reading of answers.
#include "flytec_device.h"

#include <algorithm>
#include <vector>

#include "flytec_sentence.h"

namespace tv::varioport {

FlytecDevice::FlytecDevice(ReceivingHandler receiving, tvserial::SerialEnv env)
    : port_(std::move(env)), receiving_(std::move(receiving)) {}

FlytecDevice::~FlytecDevice() {
  port_.Close();
}

bool FlytecDevice::Connect(int32_t port) {
  port_.Close();
  return port_.Open(port, kFlytecBaud, true);
}

bool FlytecDevice::SendSentence(std::string_view sentence) {
  if (!port_.IsOpen()) return false;
  port_.Purge();
  const int32_t n = static_cast<int32_t>(sentence.size());
  return port_.WriteBlock(reinterpret_cast<const uint8_t*>(sentence.data()), n) == n;
}

// Trace with blockSize 4 and capBytes 10: full reads keep 4, 4, then min(4, 2) = 2, and received
// 12 > 10 ends the answer as OVER_CAP even on a short read. Otherwise a short read ends it as
// WHOLE or CUT, depending on whether the last byte kept was a line feed. The time check uses
// unsigned subtraction, so it stays right when the millisecond clock wraps.
int32_t FlytecDevice::ReadAnswer(int32_t blockSize, int64_t capBytes,
                                 const std::function<void(const uint8_t* data, int32_t n)>& sink) {
  if (blockSize <= 0) return VARIOPORT_ANSWER_NONE;
  std::vector<uint8_t> block(static_cast<size_t>(blockSize));
  const uint32_t start = port_.clock().NowMs();
  const uint32_t limitMs = AnswerTimeLimitMs(capBytes);
  int64_t received = 0;
  uint8_t lastByte = 0;
  for (;;) {
    // The block is zeroed before each read, so no bytes of the previous read remain in it.
    std::fill(block.begin(), block.end(), 0);
    const int32_t got = port_.ReadBlock(block.data(), blockSize);
    const int32_t kept = static_cast<int32_t>(std::min<int64_t>(got, capBytes - received));
    sink(block.data(), std::max(kept, 0));
    if (kept > 0) lastByte = block[static_cast<size_t>(kept - 1)];
    received += got;
    if (received > capBytes) return VARIOPORT_ANSWER_OVER_CAP;
    if (got < blockSize) break;
    if (port_.clock().NowMs() - start >= limitMs) return VARIOPORT_ANSWER_OVER_CAP;
  }
  if (received == 0) return VARIOPORT_ANSWER_NONE;
  return lastByte == '\n' ? VARIOPORT_ANSWER_WHOLE : VARIOPORT_ANSWER_CUT;
}

// answerState_ is reset to NONE first, so a failed send or an empty read leaves it NONE.
bool FlytecDevice::Identify() {
  answerState_ = VARIOPORT_ANSWER_NONE;
  if (!SendSentence(kIdentifyRequest)) return false;
  uint8_t answer[kIdentifyBlock];
  // Only the presence of an answer counts, so any answer is whole.
  if (port_.ReadBlock(answer, kIdentifyBlock) <= 0) return false;
  answerState_ = VARIOPORT_ANSWER_WHOLE;
  return true;
}

}  // namespace tv::varioport
