// A scripted serial device on a virtual clock, for protocol tests that run in
// milliseconds: the test says which bytes the device sends and when, answers
// what the host writes through a responder, makes the Nth call of a kind fail,
// and reads back what the host wrote and at which speeds.
#ifndef TV_FAKE_SERIAL_H
#define TV_FAKE_SERIAL_H

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "tvserial/serial_transport.h"

namespace tv::test {

using Bytes = std::vector<uint8_t>;

// Time that passes only when the code under test waits or sleeps. It starts
// at `startMs` on the 32-bit millisecond tick, so a test can make every
// timeout cross the tick's wrap-around.
class VirtualClock : public tvserial::Clock {
 public:
  explicit VirtualClock(uint32_t startMs = 0) : startMs_(startMs) {}
  uint32_t NowMs() override { return startMs_ + static_cast<uint32_t>(us_ / 1000); }
  void SleepMs(uint32_t ms) override { us_ += uint64_t{ms} * 1000; }
  // Microseconds since the clock was made.
  uint64_t ElapsedUs() const { return us_; }
  uint64_t ElapsedMs() const { return us_ / 1000; }
  void AdvanceToUs(uint64_t us) {
    if (us > us_) us_ = us;
  }

 private:
  uint32_t startMs_;
  uint64_t us_ = 0;
};

// The device calls a port makes; each kind counts its calls from 1.
enum class SerialCall { kOpen, kConfigure, kSetBaud, kQueued, kWait, kRead, kWrite, kCount };

// One device on one path. Transports made by Env() talk to it; it is open to
// one of them at a time, as an exclusive device is.
class FakeSerialLine {
 public:
  // Called with the line and the bytes of each write the host makes.
  using Responder = std::function<void(FakeSerialLine&, const Bytes&)>;

  explicit FakeSerialLine(VirtualClock& clock, std::string path = "/dev/fake-serial");
  ~FakeSerialLine();
  FakeSerialLine(const FakeSerialLine&) = delete;
  FakeSerialLine& operator=(const FakeSerialLine&) = delete;

  // The seams of a port on this line (transports and the virtual clock).
  tvserial::SerialEnv Env();
  const std::string& path() const { return path_; }
  VirtualClock& clock() { return clock_; }

  // The device sends `bytes`: the first arrives afterMs milliseconds after
  // now, or after the last byte still on its way; the others usPerByte apart.
  void Send(const Bytes& bytes, uint32_t afterMs = 0, uint32_t usPerByte = 0);
  void OnWrite(Responder responder) { responder_ = std::move(responder); }
  // Called when the host waits for input and no byte is left, arrived or
  // on its way; it may Send more, as a device that never stops talking.
  void OnStarved(std::function<void(FakeSerialLine&)> starved) { starved_ = std::move(starved); }
  // Bytes sent and not read yet (arrived or on their way).
  size_t Pending() const { return input_.size(); }
  // Drops them, so that the next exchange starts on a quiet line.
  void Discard() { input_.clear(); }

  // Calls first, first + 1, ... first + count - 1 of that kind fail.
  void Fail(SerialCall call, int first, int count = 1);
  int Calls(SerialCall call) const;

  bool IsOpen() const { return open_; }
  int Opens() const { return opens_; }
  int32_t Baud() const { return baud_; }
  bool OutputFlowControl() const { return flowControl_; }
  // Every speed the host set, by Configure or SetBaud, in order.
  const std::vector<int32_t>& Speeds() const { return speeds_; }
  // The bytes of each write, in order.
  const std::vector<Bytes>& Writes() const { return writes_; }

 private:
  class Transport;
  struct Arrival {
    uint64_t atUs;
    uint8_t byte;
  };
  // Counts the call; true when the test made this one fail.
  bool Count(SerialCall call);
  size_t Arrived() const;  // bytes whose time has come

  VirtualClock& clock_;
  std::string path_;
  Responder responder_;
  std::function<void(FakeSerialLine&)> starved_;
  std::deque<Arrival> input_;
  struct Failure {
    int first = 0;
    int count = 0;
  };
  int calls_[static_cast<int>(SerialCall::kCount)] = {};
  Failure failures_[static_cast<int>(SerialCall::kCount)] = {};
  bool open_ = false;
  int opens_ = 0;
  int32_t baud_ = 0;
  bool flowControl_ = false;
  std::vector<int32_t> speeds_;
  std::vector<Bytes> writes_;
};

}  // namespace tv::test

#endif
