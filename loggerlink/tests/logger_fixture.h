// A SkyTraqLogger on a fake serial line with a fake logger at its other end,
// on a virtual clock; progress events are recorded.
#ifndef LOGGERLINK_TESTS_LOGGER_FIXTURE_H
#define LOGGERLINK_TESTS_LOGGER_FIXTURE_H

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "fake_logger.h"
#include "skytraq_logger.h"
#include "skytraq_messages.h"
#include "tv/fake_serial.h"
#include "tv/platform.h"

namespace tv::loggerlink::test {

class LoggerTest : public ::testing::Test {
 protected:
  static constexpr int16_t kPort = 4;

  LoggerTest() { PlatformSetSerialDevice(kPort, line.path().c_str()); }
  ~LoggerTest() override { PlatformSetSerialDevice(kPort, nullptr); }

  void Connect(int32_t rate = kCommandBaud) { ASSERT_TRUE(logger.Connect(kPort, rate)); }
  uint64_t Now() const { return clock.ElapsedMs(); }

  tv::test::VirtualClock clock;
  tv::test::FakeSerialLine line{clock};
  FakeLogger device{line};
  std::vector<std::pair<int32_t, int32_t>> progress;
  SkyTraqLogger logger{
      [this](int32_t received, int32_t total) { progress.emplace_back(received, total); },
      line.Env()};
};

}  // namespace tv::loggerlink::test

#endif
