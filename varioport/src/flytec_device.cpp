// FlytecDevice: connection, sentences and the block reading of answers.
#include "flytec_device.h"

#include <algorithm>
#include <vector>

#include "flytec_sentence.h"

namespace tv::varioport {

FlytecDevice::FlytecDevice(ReceivingHandler receiving, tvserial::SerialEnv env)
    : SerialPort(std::move(env)), receiving_(std::move(receiving)) {}

FlytecDevice::~FlytecDevice() {
  Close();
}

bool FlytecDevice::Connect(int32_t port) {
  Close();
  return Open(port, kFlytecBaud, true);
}

bool FlytecDevice::SendSentence(std::string_view sentence) {
  if (!IsOpen()) return false;
  Purge();
  const int32_t n = static_cast<int32_t>(sentence.size());
  return WriteBlock(reinterpret_cast<const uint8_t*>(sentence.data()), n) == n;
}

int64_t FlytecDevice::ReadAnswer(int32_t blockSize,
                                 const std::function<void(const uint8_t* data, int32_t n)>& sink) {
  if (blockSize <= 0) return 0;
  std::vector<uint8_t> block(static_cast<size_t>(blockSize));
  int64_t received = 0;
  while (received < kMaxAnswerBytes) {
    std::fill(block.begin(), block.end(), 0);
    const int32_t got = ReadBlock(block.data(), blockSize);
    received += got;
    sink(block.data(), got);
    if (got < blockSize) break;
  }
  return received;
}

bool FlytecDevice::Identify() {
  if (!SendSentence(kIdentifyRequest)) return false;
  uint8_t answer[kIdentifyBlock];
  return ReadBlock(answer, kIdentifyBlock) > 0;
}

}  // namespace tv::varioport
