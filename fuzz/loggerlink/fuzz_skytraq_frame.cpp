// The SkyTraq frame reader over any bytes a logger could send: they arrive
// through the fake serial line on a virtual clock, so silence costs nothing.
// Input: byte 0 picks the operation, byte 1 the payload length asked or the
// message id waited for, byte 2 the pace of the bytes; the rest is what the
// logger sends.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "skytraq_logger.h"
#include "tv/fake_serial.h"
#include "tv/platform.h"

namespace {

using tv::loggerlink::kFrameOk;
using tv::loggerlink::kNak;
using tv::loggerlink::kNoFrame;
using tv::loggerlink::kNoReply;
using tv::loggerlink::SkyTraqLogger;

constexpr int16_t kPort = 1;
// Virtual time the reads may take at most: three frames of a full hunt, a
// longest payload and the byte waits around it.
constexpr uint64_t kLongestMs = 3 * (250 * 2001 + 4 * 2001 + 10 * 65535 + 200 + 2001);

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  tv::test::VirtualClock clock;
  tv::test::FakeSerialLine line(clock);
  PlatformSetSerialDevice(kPort, line.path().c_str());
  SkyTraqLogger logger({}, line.Env());
  if (!logger.Connect(kPort, 38400)) return 0;
  // Bytes back to back, a byte time of 38400 baud, or each later than the
  // byte timeout.
  const uint32_t paces[] = {0, 260, 2100000, 50};
  line.Send(std::vector<uint8_t>(data + 3, data + size), 0, paces[data[2] % 4]);

  const uint64_t start = clock.ElapsedMs();
  const int32_t l = data[1] % 32;
  std::vector<uint8_t> buffer(static_cast<size_t>(l));  // exactly l bytes
  switch (data[0] % 3) {
    case 0: {
      const int32_t r = logger.ReceiveFrame(buffer.data(), l);
      Check(r == kFrameOk || r == kNoFrame || r == kNoReply);
      break;
    }
    case 1: {
      const int32_t r = logger.WaitAck(data[1]);
      Check(r == kFrameOk || r == kNak || r == kNoReply);
      break;
    }
    default: {
      const int32_t r = logger.ReceiveMessage(data[1], buffer.data(), l);
      Check(r == l || r == kNoFrame || r == kNoReply);
      break;
    }
  }
  Check(clock.ElapsedMs() - start <= kLongestMs);
  return 0;
}
