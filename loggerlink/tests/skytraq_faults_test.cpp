// Device calls that fail at call 1, 2, ... N of a download: every download
// ends with a result code or its points, the host port back at the command
// speed, and a logger that can be found and downloaded again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fake_logger.h"
#include "log_bytes.h"
#include "skytraq_logger.h"
#include "skytraq_messages.h"
#include "tv/fake_serial.h"
#include "tv/platform.h"

namespace tv::loggerlink::test {
namespace {

using tv::test::Bytes;
using tv::test::SerialCall;

constexpr int16_t kPort = 5;
constexpr int32_t kSectors = 2;
constexpr int32_t kDownloadBaud = 115200;

// A logger with two logged sectors on a fresh fake line; what it sends
// arrives at once.
struct Rig {
  Rig() {
    for (int32_t s = 0; s < kSectors; ++s) {
      Bytes sector = FullRecord(1200, 60u * static_cast<uint32_t>(s), 4000000, 500000, 4900000);
      sector.resize(kSectorSize, 0xFF);
      device.memory.insert(device.memory.end(), sector.begin(), sector.end());
    }
    device.totalSectors = 16;
    device.freeSectors = 16 - kSectors;  // and the erased sector being written
    device.paced = false;                // keeps the many downloads quick
  }
  int32_t Download(bool bySector) { return bySector ? logger.ReadLogBySector() : logger.ReadLog(); }

  tv::test::VirtualClock clock;
  tv::test::FakeSerialLine line{clock};
  FakeLogger device{line};
  SkyTraqLogger logger{{}, line.Env()};
};

class DownloadFaults : public ::testing::Test {
 protected:
  void SetUp() override { PlatformSetSerialDevice(kPort, Rig().line.path().c_str()); }
  void TearDown() override { PlatformSetSerialDevice(kPort, nullptr); }
};

TEST_F(DownloadFaults, EveryFailingCallEndsCleanWithSpeedRestored) {
  const SerialCall calls[] = {SerialCall::kWrite, SerialCall::kQueued, SerialCall::kWait,
                              SerialCall::kRead, SerialCall::kSetBaud};
  for (bool bySector : {false, true}) {
    for (SerialCall call : calls) {
      // The calls of that kind a clean download makes.
      int32_t cleanResult;
      int total;
      {
        Rig clean;
        ASSERT_TRUE(clean.logger.Connect(kPort, kDownloadBaud));
        const int before = clean.line.Calls(call);
        cleanResult = clean.Download(bySector);
        ASSERT_EQ(cleanResult, kSectors);
        total = clean.line.Calls(call) - before;
      }
      for (int n = 1; n <= total; n += n < 40 ? 1 : total / 40 + 1) {
        SCOPED_TRACE(testing::Message()
                     << (bySector ? "by sector" : "one transfer") << ", call kind "
                     << static_cast<int>(call) << " fails at " << n << " of " << total);
        Rig rig;
        ASSERT_TRUE(rig.logger.Connect(kPort, kDownloadBaud));
        rig.line.Fail(call, rig.line.Calls(call) + n);
        const uint64_t start = rig.clock.ElapsedMs();
        const int32_t result = rig.Download(bySector);
        EXPECT_LT(rig.clock.ElapsedMs() - start, 20000u);
        if (result < 0) {
          EXPECT_GE(result, kNoReply);
        } else {
          EXPECT_LE(result, cleanResult);
        }
        EXPECT_EQ(rig.line.Baud(), kCommandBaud);
        EXPECT_EQ(rig.logger.DownloadRate(), kCommandBaud);

        // A logger left at the download speed is found again.
        if (rig.device.baud != kCommandBaud) {
          rig.logger.Port().Close();
          EXPECT_TRUE(rig.logger.ResetBaudrate(kPort));
          ASSERT_TRUE(rig.logger.Connect(kPort, kCommandBaud));
        }
        EXPECT_EQ(rig.Download(bySector), cleanResult);
      }
    }
  }
}

}  // namespace
}  // namespace tv::loggerlink::test
