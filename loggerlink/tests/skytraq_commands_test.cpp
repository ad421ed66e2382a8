// The logger's short commands on the fake logger: what each sends, what it
// makes of the answer, and the speed switch and its recovery.
#include <gtest/gtest.h>

#include "fake_logger.h"
#include "logger_fixture.h"
#include "skytraq_messages.h"

namespace tv::loggerlink::test {
namespace {

using tv::test::Bytes;

using CommandTest = LoggerTest;

// Connect opens the host port at kCommandBaud whatever rate it is given, and keeps that rate only
// as DownloadRate for later downloads.
TEST_F(CommandTest, ConnectOpensAtCommandSpeedAndRemembersRate) {
  Connect(115200);
  EXPECT_EQ(line.Baud(), kCommandBaud);
  EXPECT_FALSE(line.OutputFlowControl());
  EXPECT_EQ(logger.DownloadRate(), 115200);
  // Connect refuses a port that is already open, which is why each looped case below closes the
  // port before its next Connect.
  EXPECT_FALSE(logger.Connect(kPort, 9600));  // already open
}

TEST_F(CommandTest, IdentifyAnswersReplyIdOrCode) {
  struct Case {
    const char* name;
    void (*misbehave)(FakeLogger&);
    int32_t expected;
  };
  // Identify returns the reply's id (128 here), kNak or kNoReply. Whatever the outcome, every case
  // must have written the same identify frame.
  const Case cases[] = {
      {"answers", [](FakeLogger&) {}, 128},
      {"garbage before each frame",
       [](FakeLogger& d) {
         // 0xA0 is also the first byte of a frame start, as in the reset frame below, so the
         // reader must pass over a false start and still find the real frame.
         d.garbage = {0x00, 0xA0, 0x42};
       },
       128},
      {"refuses", [](FakeLogger& d) { d.nakId = kIdentifyId; }, kNak},
      {"silent", [](FakeLogger& d) { d.silent = true; }, kNoReply},
      {"acknowledges, no reply", [](FakeLogger& d) { d.silentAfterAck = true; }, kNoReply},
      {"reply fails its checksum", [](FakeLogger& d) { d.corruptReplyChecksum = true; }, kNoReply},
      {"hears another speed", [](FakeLogger& d) { d.baud = 115200; }, kNoReply},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case sets up its own FakeLogger on the line, so one case's misbehaviour is configured
    // only for that case.
    FakeLogger fresh(line);
    c.misbehave(fresh);
    Connect();
    EXPECT_EQ(logger.Identify(), c.expected);
    ASSERT_FALSE(line.Writes().empty());
    EXPECT_EQ(line.Writes().back(), Frame({0x02, 0x01}));
    logger.Port().Close();
  }
}

TEST_F(CommandTest, CommandsOnClosedPortFailToSend) {
  uint16_t freeSectors = 0;
  uint16_t totalSectors = 0;
  // Without Connect, every command fails with kNoFrame and nothing reaches the line.
  EXPECT_EQ(logger.Identify(), kNoFrame);
  EXPECT_EQ(logger.EraseLog(), kNoFrame);
  EXPECT_EQ(logger.QueryLogStatus(&freeSectors, &totalSectors), kNoFrame);
  EXPECT_EQ(logger.ApproximatePointCount(), kNoFrame);
  EXPECT_EQ(logger.SetDeviceBaudRate(115200), kNoFrame);
  EXPECT_EQ(logger.ReadLog(), kNoFrame);
  EXPECT_EQ(logger.ReadLogBySector(), kNoFrame);
  EXPECT_TRUE(line.Writes().empty());
}

TEST_F(CommandTest, LogStatusIsLittleEndian) {
  // Each value has two different bytes, so a swapped byte order in the reply would show.
  device.freeSectors = 0x0102;
  device.totalSectors = 0x0304;
  Connect();
  uint16_t freeSectors = 0;
  uint16_t totalSectors = 0;
  EXPECT_EQ(logger.QueryLogStatus(&freeSectors, &totalSectors), kFrameOk);
  EXPECT_EQ(freeSectors, 0x0102);
  EXPECT_EQ(totalSectors, 0x0304);
  EXPECT_EQ(device.commands.back(), Bytes{kLogStatusId});

  device.corruptReplyChecksum = true;  // a failed reply is never parsed
  freeSectors = totalSectors = 7;
  EXPECT_EQ(logger.QueryLogStatus(&freeSectors, &totalSectors), kNoReply);
  EXPECT_EQ(freeSectors, 7);
}

TEST_F(CommandTest, ApproximateCountIsSectorsToReadTimes512) {
  struct Case {
    uint16_t freeSectors;
    uint16_t totalSectors;
    int32_t expected;
  };
  // Sectors to read are total − free + 1 while some are free, total when none are, and 0 when free
  // exceeds total. For 3 free of 10 that is 10 − 3 + 1 = 8, times 512.
  const Case cases[] = {
      {10, 10, 512},      // nothing logged yet: the sector being written
      {3, 10, 8 * 512},   // seven full sectors and the one being written
      {0, 10, 10 * 512},  // full: no sector being written
      {11, 10, 0},        // more free than total: nothing to read
      {500, 10, 0},
  };
  Connect();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.freeSectors << " free of " << c.totalSectors);
    device.freeSectors = c.freeSectors;
    device.totalSectors = c.totalSectors;
    EXPECT_EQ(logger.ApproximatePointCount(), c.expected);
  }
  // A refused status query passes kNak through instead of a count.
  device.nakId = kLogStatusId;
  EXPECT_EQ(logger.ApproximatePointCount(), kNak);
}

TEST_F(CommandTest, EraseLogIsAcknowledgedOrRefused) {
  device.totalSectors = 8;
  device.memory = Bytes(100, 0x40);
  Connect();
  EXPECT_EQ(logger.EraseLog(), kFrameOk);
  EXPECT_EQ(device.commands.back(), Bytes{kEraseLogId});
  // Erasing leaves a single sector of 0xFF, and all 8 sectors count as free again.
  EXPECT_EQ(device.memory, Bytes(kSectorSize, 0xFF));  // one erased sector
  EXPECT_EQ(device.freeSectors, 8);
  device.nakId = kEraseLogId;
  EXPECT_EQ(logger.EraseLog(), kNak);
}

TEST_F(CommandTest, SetDeviceBaudRateSendsCodeAndHostFollows) {
  struct Case {
    int32_t rate;
    uint8_t code;
    int32_t loggerBaud;
  };
  // Each rate has a code, with 38400 at code 3. A rate not in the table, 14400 here, is sent as
  // code 3, so the logger lands at 38400 while the host port still takes 14400.
  const Case cases[] = {{4800, 0, 4800},   {9600, 1, 9600},     {19200, 2, 19200},
                        {57600, 4, 57600}, {115200, 5, 115200}, {230400, 6, 230400},
                        {38400, 3, 38400}, {14400, 3, 38400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    device.baud = kCommandBaud;
    Connect();
    EXPECT_EQ(logger.SetDeviceBaudRate(c.rate), kFrameOk);
    EXPECT_EQ(device.commands.back(), (Bytes{0x05, 0x00, c.code, 0x00}));
    EXPECT_EQ(device.baud, c.loggerBaud);
    EXPECT_EQ(line.Baud(), c.rate);  // the host port takes the rate as given
    logger.Port().Close();
  }
}

// A refused switch leaves the host port at the command speed.
TEST_F(CommandTest, RefusedSpeedSwitchKeepsHostSpeed) {
  device.nakId = kSetSpeedId;
  Connect();
  EXPECT_EQ(logger.SetDeviceBaudRate(115200), kNak);
  EXPECT_EQ(line.Baud(), kCommandBaud);
}

TEST_F(CommandTest, ResetBaudrateFindsLoggerAtEverySpeed) {
  // ResetBaudrate opens and closes the port itself, so the loop needs no Connect before it but
  // must Close after its own Connect.
  for (int32_t lost : {4800, 9600, 19200, 38400, 57600, 115200, 230400}) {
    SCOPED_TRACE(lost);
    device.baud = lost;
    EXPECT_TRUE(logger.ResetBaudrate(kPort));
    EXPECT_EQ(device.baud, kCommandBaud);
    EXPECT_FALSE(line.IsOpen());
    Connect();
    EXPECT_EQ(logger.Identify(), 128);
    logger.Port().Close();
  }
}

TEST_F(CommandTest, ResetBaudrateSendsFixedFrameAtEachCandidateThenCommandSpeed) {
  device.silent = true;
  const uint64_t start = Now();
  EXPECT_FALSE(logger.ResetBaudrate(kPort));
  // No try waits out a whole block's read timeout for an answer that never
  // begins: a lost logger holds the call for seconds, not some 40.
  constexpr uint64_t kSilentLoggerMs = 10000;
  EXPECT_LT(Now() - start, kSilentLoggerMs);
  // The frame is the header 0xA0 0xA1, a length of 4, the payload 05 00 03 02, then 0x04 (the XOR
  // of the payload bytes), then CR LF. Code 3 is 38400, as in the speed table above.
  const Bytes reset{0xA0, 0xA1, 0x00, 0x04, 0x05, 0x00, 0x03, 0x02, 0x04, 0x0D, 0x0A};
  // Every candidate speed is followed by a try at 38400, the command speed: 14 opens in all for a
  // logger that never answers.
  const std::vector<int32_t> expected{4800,  38400, 9600,  38400,  19200, 38400,  38400,
                                      38400, 57600, 38400, 115200, 38400, 230400, 38400};
  EXPECT_EQ(line.Speeds(), expected);
  ASSERT_EQ(line.Writes().size(), expected.size());
  for (const Bytes& w : line.Writes()) EXPECT_EQ(w, reset);
  EXPECT_FALSE(line.IsOpen());
}

TEST_F(CommandTest, ResetBaudrateNeedsThePortFree) {
  device.baud = 115200;
  Connect();
  // While Connect holds the port, ResetBaudrate fails and touches neither the logger's speed nor
  // the open port.
  EXPECT_FALSE(logger.ResetBaudrate(kPort));
  EXPECT_EQ(device.baud, 115200);
  EXPECT_TRUE(logger.Port().IsOpen());
}

}  // namespace
}  // namespace tv::loggerlink::test
