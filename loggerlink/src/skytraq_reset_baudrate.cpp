// SkyTraqLogger::ResetBaudrate: recovers a logger left at an unknown speed.
#include <cstring>

#include "skytraq_logger.h"
#include "skytraq_messages.h"

namespace tv::loggerlink {
namespace {

// Set serial speed to code 3 (38400) with attribute byte 2, as one frame.
constexpr uint8_t kResetFrame[] = {0xA0, 0xA1, 0x00, 0x04, 0x05, 0x00,
                                   0x03, 0x02, 0x04, 0x0D, 0x0A};
static_assert(kResetFrame[4] == kSetSpeedId && kResetFrame[6] == SpeedCodeOf(kCommandBaud));
constexpr int32_t kAnswerSize = 256;
// A logger that hears the reset frame answers at once; one that does not
// (another speed, no logger) must not hold each try for the whole block's
// read timeout, or a lost logger would hold the call for some 40 seconds.
constexpr uint32_t kAnswerSilenceMs = 500;

// The bytes the answer to the reset frame (A0 A1 00 02 83 05 cs 0D 0A) must
// have at their offsets. The message id at offset 4 is not examined: an
// acknowledgement and a refusal both come from a logger that listens at the
// command speed. Nor is the checksum.
struct ExpectedByte {
  int32_t offset;
  uint8_t value;
};
constexpr ExpectedByte kAnswerShape[] = {{0, 0xA0},        {1, 0xA1}, {2, 0x00}, {3, 0x02},
                                         {5, kSetSpeedId}, {7, 0x0D}, {8, 0x0A}};

// Opens the port at `baud`, sends the reset frame and reads what comes back
// until the line stays silent for kAnswerSilenceMs, within the read timeout
// of a 256-byte block.
void SendReset(tvserial::SerialPort& port, int16_t number, int32_t baud, uint8_t* answer) {
  port.Open(number, baud, false);
  port.Purge();
  port.WriteBlock(kResetFrame, sizeof kResetFrame);
  std::memset(answer, 0, kAnswerSize);
  port.ReadBlock(answer, kAnswerSize, kAnswerSilenceMs);
  port.Close();
}

}  // namespace

bool SkyTraqLogger::ResetBaudrate(int16_t port) {
  // The port opens once per try; a connection held open would refuse every
  // try, and is left as it is.
  if (port_.IsOpen()) return false;
  uint8_t answer[kAnswerSize];
  for (int32_t candidate : kDeviceBauds) {  // the speeds a lost logger may be at
    SendReset(port_, port, candidate, answer);
    SendReset(port_, port, kCommandBaud, answer);
    bool accepted = true;
    for (const ExpectedByte& e : kAnswerShape) accepted = accepted && answer[e.offset] == e.value;
    if (accepted) return true;
  }
  return false;
}

}  // namespace tv::loggerlink
