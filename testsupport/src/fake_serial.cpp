/*
 * A scripted serial line for tests: FakeSerialLine holds a time-ordered queue of incoming bytes, a
 * record of written chunks, the baud history and per-call failure windows, and every transport
 * made by Env() acts on that one line over the shared virtual clock. Each transport call first
 * goes through Count, which numbers the call and makes it fail inside a window set by Fail. Send
 * schedules bytes at microsecond times, Arrived counts those already due, and WaitReadable moves
 * the clock forward to the next arrival or to the timeout. Only one transport can hold the line
 * open at a time; Write records the bytes and lets the responder queue a reply.
 */
#include "tv/fake_serial.h"

#include <algorithm>
#include <memory>

namespace tv::test {

class FakeSerialLine::Transport final : public tvserial::SerialTransport {
 public:
  explicit Transport(FakeSerialLine& line) : line_(line) {}
  ~Transport() override { Close(); }

  bool Open(const char* path) override {
    // Count comes first, so refused calls are still numbered; the open also fails for another path
    // or while any transport already holds the line open.
    if (line_.Count(SerialCall::kOpen) || path != line_.path_ || line_.open_) return false;
    line_.open_ = open_ = true;
    ++line_.opens_;
    return true;
  }
  bool Configure(int32_t baud, bool outputFlowControl) override {
    if (line_.Count(SerialCall::kConfigure) || !open_) return false;
    line_.baud_ = baud;
    line_.flowControl_ = outputFlowControl;
    line_.speeds_.push_back(baud);
    return true;
  }
  bool SetBaud(int32_t baud) override {
    if (line_.Count(SerialCall::kSetBaud) || !open_) return false;
    line_.baud_ = baud;
    line_.speeds_.push_back(baud);
    return true;
  }
  int32_t Queued() override {
    if (line_.Count(SerialCall::kQueued) || !open_) return -1;
    return static_cast<int32_t>(line_.Arrived());
  }
  int32_t WaitReadable(uint32_t timeoutMs) override {
    if (line_.Count(SerialCall::kWait) || !open_) return -1;
    // The starved hook runs only when nothing at all is queued, so a test can supply the next
    // reply on demand.
    if (line_.input_.empty() && line_.starved_) line_.starved_(line_);
    if (line_.Arrived() > 0) return 1;
    // With the clock at 5000 us and a 20 ms timeout the deadline is 25000; a byte due at 12000
    // moves the clock to 12000 and returns 1, otherwise the clock jumps to 25000 and 0 is
    // returned.
    const uint64_t deadline = line_.clock_.ElapsedUs() + uint64_t{timeoutMs} * 1000;
    if (!line_.input_.empty() && line_.input_.front().atUs <= deadline) {
      line_.clock_.AdvanceToUs(line_.input_.front().atUs);
      return 1;
    }
    line_.clock_.AdvanceToUs(deadline);
    return 0;
  }
  int32_t Read(uint8_t* buffer, int32_t n) override {
    if (line_.Count(SerialCall::kRead) || !open_) return -1;
    // The queue is sorted by time, so the arrived bytes are exactly the front ones; at most n of
    // them are taken.
    const int32_t got = static_cast<int32_t>(std::min<size_t>(line_.Arrived(), n));
    for (int32_t i = 0; i < got; ++i) {
      buffer[i] = line_.input_.front().byte;
      line_.input_.pop_front();
    }
    return got;
  }
  int32_t Write(const uint8_t* buffer, int32_t n) override {
    if (line_.Count(SerialCall::kWrite) || !open_) return -1;
    Bytes bytes(buffer, buffer + n);
    line_.writes_.push_back(bytes);
    // The bytes are recorded before the responder runs, so a responder that calls Send sees its
    // own request in writes_.
    if (line_.responder_) line_.responder_(line_, bytes);
    return n;
  }
  void Close() override {
    if (!open_) return;
    open_ = line_.open_ = false;
    line_.input_.clear();  // what nobody reads is lost with the last close
  }

 private:
  FakeSerialLine& line_;
  bool open_ = false;
};

FakeSerialLine::FakeSerialLine(VirtualClock& clock, std::string path)
    : clock_(clock), path_(std::move(path)) {}

FakeSerialLine::~FakeSerialLine() = default;

tvserial::SerialEnv FakeSerialLine::Env() {
  tvserial::SerialEnv env;
  env.newTransport = [this] { return std::make_unique<Transport>(*this); };
  env.clock = &clock_;
  return env;
}

void FakeSerialLine::Send(const Bytes& bytes, uint32_t afterMs, uint32_t usPerByte) {
  uint64_t at = clock_.ElapsedUs();
  // Starting no earlier than the last queued byte keeps the queue sorted, which Arrived's binary
  // search needs: with the clock at 0, the last byte at 3000, afterMs 2 and usPerByte 100, two
  // bytes land at 5000 and 5100.
  if (!input_.empty()) at = std::max(at, input_.back().atUs);
  at += uint64_t{afterMs} * 1000;
  for (uint8_t b : bytes) {
    input_.push_back({at, b});
    at += usPerByte;
  }
}

void FakeSerialLine::Fail(SerialCall call, int first, int count) {
  failures_[static_cast<int>(call)] = {first, count};
}

int FakeSerialLine::Calls(SerialCall call) const {
  return calls_[static_cast<int>(call)];
}

bool FakeSerialLine::Count(SerialCall call) {
  const int n = ++calls_[static_cast<int>(call)];
  const Failure& f = failures_[static_cast<int>(call)];
  // A window with first 3 and count 2 fails the third and fourth calls of that kind only.
  return n >= f.first && n < f.first + f.count;
}

size_t FakeSerialLine::Arrived() const {
  const uint64_t now = clock_.ElapsedUs();
  // When the last byte is due, all are, and the search is skipped.
  if (input_.empty() || input_.back().atUs <= now) return input_.size();
  auto it = std::upper_bound(input_.begin(), input_.end(), now,
                             [](uint64_t t, const Arrival& a) { return t < a.atUs; });
  return static_cast<size_t>(it - input_.begin());
}

}  // namespace tv::test
