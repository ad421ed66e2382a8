// A Flytec instrument on the fake serial line, for the protocol tests: it
// answers each request the host writes with the text the test gave it,
// paced at the instrument's speed, and misbehaves on request.
#ifndef VARIOPORT_TESTS_FAKE_FLYTEC_H
#define VARIOPORT_TESTS_FAKE_FLYTEC_H

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "flytec_device.h"
#include "tv/fake_serial.h"
#include "tv/platform.h"
#include "tv/testsupport.h"

namespace tv::varioport::test {

using tv::test::Bytes;

inline Bytes ToBytes(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

class FakeFlytec {
 public:
  explicit FakeFlytec(tv::test::FakeSerialLine& line) : line_(line) {
    line.OnWrite([this](tv::test::FakeSerialLine&, const Bytes& bytes) {
      heard.emplace_back(bytes.begin(), bytes.end());
      Answer(heard.back());
    });
  }

  // ---- What it answers ----
  std::string identity = "$PBRSNP,Flytec 6030,0,1.32*3A\r\n";
  std::string flightList;  // to $PBRTL
  std::string igc;         // to $PBRIGC and $PBRTR
  std::string waypoints;   // to $PBRWPS
  // Microseconds a byte takes: 10 bits at 57600 baud.
  uint32_t usPerByte = 174;
  uint32_t answerDelayMs = 2;

  // ---- Misbehaviour ----
  bool silent = false;
  size_t pauseAt = std::string::npos;  // pauses before this byte of an answer
  uint32_t pauseMs = 0;
  // Once a request has come the instrument never stops: whenever the line
  // runs dry it sends `flood` again, floodGapMs after its last byte.
  std::string flood;
  uint32_t floodGapMs = 0;
  // Runs when a request arrives, before the answer is sent.
  std::function<void(const std::string& request)> onRequest;

  // ---- What it heard: each write of the host ----
  std::vector<std::string> heard;

 private:
  void Answer(const std::string& request) {
    if (onRequest) onRequest(request);
    if (silent) return;
    if (!flood.empty()) {
      line_.OnStarved([this](tv::test::FakeSerialLine& line) {
        line.Send(ToBytes(flood), floodGapMs, usPerByte);
      });
    }
    const std::string* answer = nullptr;
    if (request.starts_with("$PBRSNP,")) answer = &identity;
    if (request.starts_with("$PBRTL,")) answer = &flightList;
    if (request.starts_with("$PBRIGC,") || request.starts_with("$PBRTR,")) answer = &igc;
    if (request.starts_with("$PBRWPS,")) answer = &waypoints;
    if (!answer || answer->empty()) return;
    if (pauseAt < answer->size()) {
      line_.Send(ToBytes(answer->substr(0, pauseAt)), answerDelayMs, usPerByte);
      line_.Send(ToBytes(answer->substr(pauseAt)), pauseMs, usPerByte);
      return;
    }
    line_.Send(ToBytes(*answer), answerDelayMs, usPerByte);
  }

  tv::test::FakeSerialLine& line_;
};

// A FlytecDevice connected through the fake line to a fake instrument, on a
// virtual clock; progress events are recorded; a temporary folder holds the
// transfer file.
class DeviceTest : public ::testing::Test {
 protected:
  static constexpr int32_t kPort = 6;

  DeviceTest() { PlatformSetSerialDevice(kPort, line.path().c_str()); }
  ~DeviceTest() override { PlatformSetSerialDevice(kPort, nullptr); }

  void Connect() { ASSERT_TRUE(device.Connect(kPort)); }
  uint64_t Now() const { return clock.ElapsedMs(); }

  tv::test::VirtualClock clock;
  tv::test::FakeSerialLine line{clock};
  FakeFlytec instrument{line};
  std::vector<std::pair<int32_t, int32_t>> progress;
  FlytecDevice device{
      [this](int32_t received, int32_t total) { progress.emplace_back(received, total); },
      line.Env()};
  tv::test::TempDir dir;
  std::string path = dir.file("nme0001");
};

}  // namespace tv::varioport::test

#endif
