// End to end: SkyTraqLogger over the real termios port against the logger
// simulator on a pseudo-terminal, in real time. Both downloads, the speed
// switch and its restore, recovery of a logger left at another speed, and
// each way the simulator can misbehave.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "log_decode.h"
#include "sim_pty/served.h"
#include "skytraq_logger.h"
#include "skytraq_sim/log_encode.h"
#include "skytraq_sim/logger_sim.h"
#include "tv/platform.h"

namespace tv::loggerlink {
namespace {

using skytraq_sim::LoggerConfig;
using skytraq_sim::LoggerSim;
using Clock = std::chrono::steady_clock;

constexpr int16_t kPort = 9;

// Fixes one second apart, drifting north-east and climbing: two sectors of
// log, with a point of interest in each.
std::vector<uint8_t> FlightLog() {
  std::vector<skytraq_sim::Fix> fixes;
  const int64_t start = 1500000000;  // 2017-07-14, 18 leap seconds
  for (int i = 0; i < 700; ++i) {
    skytraq_sim::Fix f{46.5 + i * 1e-4, 7.9 + i * 1.5e-4, 1200.0 + i * 0.5, start + i};
    f.poi = i == 100 || i == 600;
    fixes.push_back(f);
  }
  return skytraq_sim::EncodeLog(fixes);
}

// What the decoder makes of the first `sectors` sectors of an image.
DecodedLog Decoded(const std::vector<uint8_t>& image, int32_t sectors) {
  DecodedLog log;
  DecodeImage(image.data(), sectors, log);
  return log;
}

void ExpectSamePoints(const DecodedLog& got, const DecodedLog& expected) {
  ASSERT_EQ(got.points.size(), expected.points.size());
  for (size_t i = 0; i < got.points.size(); ++i) {
    EXPECT_EQ(got.points[i].time, expected.points[i].time) << i;
    EXPECT_EQ(got.points[i].latitude, expected.points[i].latitude) << i;
    EXPECT_EQ(got.points[i].longitude, expected.points[i].longitude) << i;
  }
  EXPECT_EQ(got.poiList, expected.poiList);
}

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The simulator serving on a thread, mapped to port kPort, and a logger
// object on the real port.
class SimTest : public ::testing::Test {
 protected:
  void Serve(LoggerConfig config) {
    image = config.image;
    served = std::make_unique<sim::Served<LoggerSim>>(std::move(config), kPort);
    ASSERT_TRUE(served->ok()) << served->error();
  }
  void Serve() {
    LoggerConfig config;
    config.image = FlightLog();
    Serve(std::move(config));
  }
  void TearDown() override {
    logger.Port().Close();
    served.reset();
  }
  int32_t ImageSectors() const { return static_cast<int32_t>(image.size()) / kSectorSize; }

  std::vector<uint8_t> image;
  std::unique_ptr<sim::Served<LoggerSim>> served;
  std::vector<std::pair<int32_t, int32_t>> progress;
  SkyTraqLogger logger{
      [this](int32_t received, int32_t total) { progress.emplace_back(received, total); }};
};

TEST_F(SimTest, BothDownloadsBringHomeTheLog) {
  Serve();
  ASSERT_EQ(ImageSectors(), 2);
  ASSERT_TRUE(logger.Connect(kPort, kCommandBaud));
  EXPECT_EQ(logger.Identify(), 128);
  EXPECT_EQ(logger.ApproximatePointCount(), 2 * 512);
  const DecodedLog expected = Decoded(image, 2);
  ASSERT_GT(expected.points.size(), 600u);

  EXPECT_EQ(logger.ReadLog(), static_cast<int32_t>(expected.points.size()));
  ExpectSamePoints(logger.Log(), expected);
  EXPECT_EQ(progress.back(), (std::pair<int32_t, int32_t>{1024, 1024}));

  progress.clear();
  EXPECT_EQ(logger.ReadLogBySector(), static_cast<int32_t>(expected.points.size()));
  ExpectSamePoints(logger.Log(), expected);
  EXPECT_EQ(progress.size(), 2u);
  EXPECT_EQ(logger.PoiCount(), 2);
}

TEST_F(SimTest, DownloadAtAnotherSpeedSwitchesAndRestores) {
  Serve();
  const DecodedLog expected = Decoded(image, 2);
  for (bool bySector : {false, true}) {
    SCOPED_TRACE(bySector ? "by sector" : "one transfer");
    ASSERT_TRUE(logger.Connect(kPort, 115200));
    const auto start = Clock::now();
    const int32_t points = bySector ? logger.ReadLogBySector() : logger.ReadLog();
    EXPECT_EQ(points, static_cast<int32_t>(expected.points.size()));
    EXPECT_LT(SecondsSince(start), 3.0);  // 2 sectors at 115200 baud: 0.7 s of wire
    EXPECT_EQ(served->sim().baud(), kCommandBaud);
    EXPECT_EQ(logger.DownloadRate(), kCommandBaud);
    EXPECT_EQ(logger.Identify(), 128);  // the host port is back at the command speed
    logger.Port().Close();
  }
}

TEST_F(SimTest, ResetBaudrateRecoversLoggerLeftAt115200) {
  LoggerConfig config;
  config.image = FlightLog();
  config.baud = 115200;
  Serve(std::move(config));
  ASSERT_TRUE(logger.Connect(kPort, kCommandBaud));
  EXPECT_EQ(logger.Identify(), kNoReply);
  EXPECT_FALSE(logger.ResetBaudrate(kPort));  // the control holds the port
  logger.Port().Close();
  EXPECT_TRUE(logger.ResetBaudrate(kPort));
  EXPECT_EQ(served->sim().baud(), kCommandBaud);
  ASSERT_TRUE(logger.Connect(kPort, kCommandBaud));
  EXPECT_EQ(logger.Identify(), 128);
}

// Ctrl-C in the middle of a download: the host's signal handler requests
// cancel from another thread, and the download ends at once, the one
// transfer with failure, the sector download with fewer whole sectors than
// it asked for.
TEST_F(SimTest, CancelEndsADownloadInProgressAtOnce) {
  Serve();  // two sectors: about 2 s of wire at the command speed
  for (bool bySector : {false, true}) {
    SCOPED_TRACE(bySector ? "by sector" : "one transfer");
    PlatformClearCancel();
    ASSERT_TRUE(logger.Connect(kPort, kCommandBaud));
    Clock::time_point cancelled;
    std::thread ctrlC([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      cancelled = Clock::now();
      PlatformRequestCancel();
    });
    const int32_t result = bySector ? logger.ReadLogBySector() : logger.ReadLog();
    const Clock::time_point ended = Clock::now();
    ctrlC.join();
    EXPECT_LT(std::chrono::duration<double>(ended - cancelled).count(), 0.5);
    if (bySector) {
      EXPECT_GE(result, 0);
      EXPECT_LT(logger.SectorsWhole(), logger.SectorsAsked());
    } else {
      EXPECT_EQ(result, kNoFrame);
    }
    EXPECT_EQ(logger.SectorsAsked(), 2);
    TearDown();
    Serve();
  }
  PlatformClearCancel();
  ASSERT_TRUE(logger.Connect(kPort, kCommandBaud));
  EXPECT_EQ(logger.Identify(), 128);  // cleared, the port works again
}

TEST_F(SimTest, EachMisbehaviourEndsWithItsResultWithinSeconds) {
  const std::vector<uint8_t> log = FlightLog();
  const int32_t allPoints = static_cast<int32_t>(Decoded(log, 2).points.size());
  std::vector<uint8_t> cut = log;
  for (size_t s = 0; s < 2; ++s) {
    std::fill(cut.begin() + s * kSectorSize + 1000, cut.begin() + (s + 1) * kSectorSize, 0);
  }
  const int32_t cutPoints = static_cast<int32_t>(Decoded(cut, 2).points.size());
  const int32_t firstSectorCutPoints = static_cast<int32_t>(Decoded(cut, 1).points.size());

  enum Call { kIdentify, kOneTransfer, kBySector };
  struct Case {
    const char* name;
    void (*misbehave)(LoggerConfig&);
    Call call;
    int32_t expected;
  };
  const Case cases[] = {
      {"refuses identify", [](LoggerConfig& c) { c.misbehave.nak = {0x02}; }, kIdentify, kNak},
      {"refuses the read command", [](LoggerConfig& c) { c.misbehave.nak = {0x1D}; }, kOneTransfer,
       kNak},
      {"silent to the status query", [](LoggerConfig& c) { c.misbehave.silent = {0x17}; },
       kOneTransfer, kNoReply},
      {"garbage before every frame", [](LoggerConfig& c) { c.misbehave.garbage = 40; },
       kOneTransfer, allPoints},
      {"garbage before every sector's frame", [](LoggerConfig& c) { c.misbehave.garbage = 40; },
       kBySector, allPoints},
      {"wrong log checksum", [](LoggerConfig& c) { c.misbehave.badLogChecksum = true; },
       kOneTransfer, kNoFrame},
      {"wrong frame checksums", [](LoggerConfig& c) { c.misbehave.badFrameChecksum = true; },
       kIdentify, kNoReply},
      {"short sectors in one transfer", [](LoggerConfig& c) { c.misbehave.shortSector = 1000; },
       kOneTransfer, kNoFrame},
      {"short sectors one by one", [](LoggerConfig& c) { c.misbehave.shortSector = 1000; },
       kBySector, cutPoints},
      {"falls silent in one transfer", [](LoggerConfig& c) { c.misbehave.stallAfter = 6000; },
       kOneTransfer, kNoFrame},
      {"falls silent in a sector", [](LoggerConfig& c) { c.misbehave.stallAfter = 1000; },
       kBySector, firstSectorCutPoints},
      {"sits at an unknown speed", [](LoggerConfig& c) { c.baud = 14400; }, kIdentify, kNoReply},
      {"sits at an unknown speed, download", [](LoggerConfig& c) { c.baud = 14400; }, kBySector,
       kNoReply},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoggerConfig config;
    config.image = log;
    c.misbehave(config);
    Serve(std::move(config));
    ASSERT_TRUE(logger.Connect(kPort, kCommandBaud));
    const auto start = Clock::now();
    const int32_t result = c.call == kIdentify      ? logger.Identify()
                           : c.call == kOneTransfer ? logger.ReadLog()
                                                    : logger.ReadLogBySector();
    EXPECT_EQ(result, c.expected);
    EXPECT_LT(SecondsSince(start), 10.0);
    TearDown();
  }
}

}  // namespace
}  // namespace tv::loggerlink
