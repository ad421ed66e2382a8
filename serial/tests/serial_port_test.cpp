// SerialPort on the fake line: opening, the read timeouts, purge and speed,
// and device calls that fail.
#include "tvserial/serial_port.h"

#include <gtest/gtest.h>

#include "tv/fake_serial.h"
#include "tv/platform.h"

namespace {

using tv::test::Bytes;
using tv::test::FakeSerialLine;
using tv::test::SerialCall;
using tv::test::VirtualClock;
using tvserial::SerialPort;

// This number is mapped to the fake line's path; other port numbers have no device.
constexpr int32_t kPort = 7;

// A port mapped to a fake line; the clock starts 5 s before the 32-bit
// millisecond tick wraps, so the timeouts below cross the wrap.
class SerialPortTest : public ::testing::Test {
 protected:
  // Members are built in declaration order: clock, then line on the clock, then port on the line's
  // env. That order must match this list.
  SerialPortTest() : clock(0xFFFFFFFFu - 5000), line(clock), port(line.Env()) {
    PlatformSetSerialDevice(kPort, line.path().c_str());
  }
  // The mapping is removed so the next test starts with the port unmapped.
  ~SerialPortTest() override { PlatformSetSerialDevice(kPort, nullptr); }
  // ASSERT_TRUE in a void helper ends only the helper; the calling test goes on.
  void OpenPort() { ASSERT_TRUE(port.Open(kPort, 38400, false)); }

  VirtualClock clock;
  FakeSerialLine line;
  SerialPort port;
};

TEST_F(SerialPortTest, OpenConfiguresMappedDeviceAndSettles) {
  EXPECT_EQ(port.PortNumber(), 0);
  ASSERT_TRUE(port.Open(kPort, 57600, true));
  EXPECT_EQ(port.PortNumber(), kPort);
  EXPECT_TRUE(line.IsOpen());
  EXPECT_EQ(line.Baud(), 57600);
  EXPECT_TRUE(line.OutputFlowControl());
  // Opening waits exactly kOpenSettleMs on the virtual clock.
  EXPECT_EQ(clock.ElapsedMs(), SerialPort::kOpenSettleMs);
}

TEST_F(SerialPortTest, SecondOpenIsRefusedAndLeavesFirstConnection) {
  OpenPort();
  EXPECT_FALSE(port.Open(kPort, 115200, true));
  EXPECT_EQ(line.Opens(), 1);
  EXPECT_EQ(line.Baud(), 38400);
  EXPECT_TRUE(port.IsOpen());
}

TEST_F(SerialPortTest, CloseOnlyWhenOpen) {
  EXPECT_FALSE(port.Close());
  OpenPort();
  EXPECT_TRUE(port.Close());
  EXPECT_FALSE(line.IsOpen());
  EXPECT_FALSE(port.Close());
}

TEST_F(SerialPortTest, FailedOpenLeavesObjectAndDeviceClosed) {
  for (SerialCall call : {SerialCall::kOpen, SerialCall::kConfigure}) {
    SCOPED_TRACE(static_cast<int>(call));
    // Calls(call) + 1 names the next call of that kind, so only that one call fails.
    line.Fail(call, line.Calls(call) + 1);
    EXPECT_FALSE(port.Open(kPort, 38400, false));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(line.IsOpen());
    // Only one call was set to fail, so this open succeeds and proves nothing was left locked or
    // open.
    OpenPort();  // the next attempt works
    port.Close();
  }
}

TEST_F(SerialPortTest, PortNumberWithoutDeviceDoesNotOpen) {
  EXPECT_FALSE(port.Open(kPort + 1, 38400, false));  // /dev/ttyS7 is not the fake line
  EXPECT_FALSE(port.Open(0, 38400, false));
  EXPECT_FALSE(port.IsOpen());
}

// Every call returns before any sleep, so the virtual clock does not move.
TEST_F(SerialPortTest, ClosedPortReadsAndWritesNothing) {
  uint8_t buffer[4] = {1, 2, 3, 4};
  EXPECT_EQ(port.ReadByte(100), -1);
  EXPECT_EQ(port.ReadBlock(buffer, 4), 0);
  EXPECT_EQ(port.WriteBlock(buffer, 4), 0);
  EXPECT_FALSE(port.SetBaudRate(9600));
  port.Purge();
  EXPECT_EQ(clock.ElapsedMs(), 0u);
}

TEST_F(SerialPortTest, ReadByteWaitsUpToItsTimeout) {
  struct Case {
    const char* name;
    int32_t arrivesAfterMs;  // -1: nothing is sent
    int16_t expected;
    uint64_t returnsAtMs;
  };
  const Case cases[] = {
      {"queued at once", 0, 0xA0, 0},
      {"arrives within the timeout", 1500, 0xA0, 1500},
      {"arrives at the timeout's last millisecond", 2000, 0xA0, 2000},
      {"silence", -1, -1, 2001},
      {"arrives too late", 2100, -1, 2001},  // last: its byte stays on its way
  };
  OpenPort();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Purge returns at once on an empty queue, so it costs a case no time. Only the last case
    // leaves a byte on its way.
    port.Purge();
    if (c.arrivesAfterMs >= 0) line.Send({0xA0}, c.arrivesAfterMs);
    const uint64_t start = clock.ElapsedMs();
    EXPECT_EQ(port.ReadByte(2000), c.expected);
    EXPECT_EQ(clock.ElapsedMs() - start, c.returnsAtMs);
  }
}

TEST_F(SerialPortTest, ReadWordIsBigEndianAndFailsOnEitherByte) {
  OpenPort();
  line.Send({0x12, 0x34});
  EXPECT_EQ(port.ReadWord(2000), 0x1234);
  line.Send({0x12});
  EXPECT_EQ(port.ReadWord(2000), -1);
  line.Send({0xFF, 0xFF});
  EXPECT_EQ(port.ReadWord(2000), -1);  // indistinguishable from a timeout
}

// Bytes arrive at 50 through 149 ms when all 100 are sent. With 40 sent, the last arrives at 89
// ms, and 300 ms of silence ends the read at 389.
TEST_F(SerialPortTest, ReadBlockEndsOnCountTotalTimeoutOrSilence) {
  struct Case {
    const char* name;
    int32_t sent;
    uint32_t idleMs;
    int32_t expected;
    uint64_t returnsAtMs;
  };
  // 100 bytes asked: total timeout 10 x 100 + 200 = 1200 ms. Bytes arrive
  // 1 ms apart after a 50 ms start.
  const Case cases[] = {
      {"all bytes", 100, 0, 100, 149},
      {"short, total timeout", 40, 0, 40, 1200},
      {"short, silent for the idle time", 40, 300, 40, 89 + 300},
      {"nothing, idle time counts from the start", 0, 300, 0, 300},
      {"idle time longer than the total", 40, 5000, 40, 1200},
  };
  OpenPort();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    port.Purge();
    line.Send(Bytes(c.sent, 0x5A), 50, 1000);
    // The buffer holds all 100 bytes asked for.
    Bytes buffer(100, 0);
    const uint64_t start = clock.ElapsedMs();
    EXPECT_EQ(port.ReadBlock(buffer.data(), 100, c.idleMs), c.expected);
    EXPECT_EQ(clock.ElapsedMs() - start, c.returnsAtMs);
  }
}

// ReadBlock never asks the queued count, so a failing count leaves it reading all three bytes by 2
// ms. A second failing read gives ReadByte its byte after one read, and gives ReadBlock the one
// byte queued at 0 ms. A failing wait ends both at once, since the first byte is 100 ms away.
TEST_F(SerialPortTest, DeviceErrorsEndReadsAtOnce) {
  struct Case {
    const char* name;
    SerialCall failing;
    int nth;  // which call of that kind fails
    uint32_t firstByteAfterMs;
    int16_t byteResult;
    int32_t blockResult;  // of a 3-byte read
    uint64_t withinMs;
  };
  // The bytes arrive 1 ms apart; a block read asks no queued count.
  const Case cases[] = {
      {"queued count", SerialCall::kQueued, 1, 0, -1, 3, 2},
      {"read of a queued byte", SerialCall::kRead, 1, 0, -1, 0, 0},
      {"wait for input", SerialCall::kWait, 1, 100, -1, 0, 0},
      {"second read of a block", SerialCall::kRead, 2, 0, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool block : {false, true}) {
      // The port is opened and closed each round, so each round starts from a fresh open.
      OpenPort();
      line.Send({1, 2, 3}, c.firstByteAfterMs, 1000);
      line.Fail(c.failing, line.Calls(c.failing) + c.nth);
      const uint64_t start = clock.ElapsedMs();
      uint8_t buffer[3] = {};
      if (block) {
        EXPECT_EQ(port.ReadBlock(buffer, 3), c.blockResult);
      } else {
        EXPECT_EQ(port.ReadByte(2000), c.byteResult);
      }
      EXPECT_LE(clock.ElapsedMs() - start, c.withinMs);
      port.Close();
      line.Fail(c.failing, 0, 0);
    }
  }
}

// The first pass takes 32768 bytes and the second takes the other 7232. The third takes the 10
// that arrived at 150 ms, and the fourth finds the queue empty. That makes three pauses, 300 ms.
TEST_F(SerialPortTest, PurgeEmptiesQueueInSteps) {
  OpenPort();
  line.Send(Bytes(40000, 7));    // more than one chunk
  line.Send(Bytes(10, 8), 150);  // arrives during the pauses
  const uint64_t start = clock.ElapsedMs();
  port.Purge();
  EXPECT_EQ(line.Pending(), 0u);
  EXPECT_EQ(clock.ElapsedMs() - start, 3 * SerialPort::kPurgePauseMs);
}

// The limit is checked after each pause, so the purge ends after thirty 100 ms pauses. It ends
// before one more pause could pass.
TEST_F(SerialPortTest, PurgeOfChatteringDeviceEnds) {
  OpenPort();
  line.Send(Bytes(100000, 0x55), 0, 100);  // 10 s of chatter
  const uint64_t start = clock.ElapsedMs();
  port.Purge();
  EXPECT_GE(clock.ElapsedMs() - start, SerialPort::kPurgeLimitMs);
  EXPECT_LT(clock.ElapsedMs() - start, SerialPort::kPurgeLimitMs + SerialPort::kPurgePauseMs);
}

TEST_F(SerialPortTest, WriteBlockReportsBytesWritten) {
  OpenPort();
  const uint8_t bytes[] = {0xA0, 0xA1, 0x00};
  // The fake line keeps each write, so one WriteBlock shows up as one entry holding the three
  // bytes.
  EXPECT_EQ(port.WriteBlock(bytes, 3), 3);
  ASSERT_EQ(line.Writes().size(), 1u);
  EXPECT_EQ(line.Writes()[0], Bytes(bytes, bytes + 3));
  line.Fail(SerialCall::kWrite, line.Calls(SerialCall::kWrite) + 1);
  // The transport's failure comes back from WriteBlock as 0.
  EXPECT_EQ(port.WriteBlock(bytes, 3), 0);
}

// Flow control survives the speed change. A refused change keeps the old speed.
TEST_F(SerialPortTest, SetBaudRateChangesOnlySpeedAndSettles) {
  ASSERT_TRUE(port.Open(kPort, 38400, true));
  const uint64_t start = clock.ElapsedMs();
  EXPECT_TRUE(port.SetBaudRate(115200));
  EXPECT_EQ(clock.ElapsedMs() - start, SerialPort::kBaudSettleMs);
  EXPECT_EQ(line.Baud(), 115200);
  EXPECT_TRUE(line.OutputFlowControl());
  line.Fail(SerialCall::kSetBaud, line.Calls(SerialCall::kSetBaud) + 1);
  EXPECT_FALSE(port.SetBaudRate(9600));
  EXPECT_EQ(line.Baud(), 115200);
}

// A second SerialPort on the same env opens the line, and its destructor must release it.
TEST_F(SerialPortTest, DestroyingAnOpenPortClosesIt) {
  {
    SerialPort other(line.Env());
    ASSERT_TRUE(other.Open(kPort, 38400, false));
  }
  EXPECT_FALSE(line.IsOpen());
}

}  // namespace
