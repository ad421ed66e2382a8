#include "flytec_sim/flytec_sim.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

namespace flytec_sim {
namespace {

using sim::kBitsPerByte;
using sim::kNsPerMs;
// Bytes written at once when paced: about 2 ms of the wire.
constexpr size_t kPacedChunk = kSimBaud / kBitsPerByte / 500;
constexpr size_t kUnpacedChunk = 4096;
// How often a held answer looks whether the host let go.
constexpr int64_t kHeldPollNs = 5 * kNsPerMs;
// Bytes the host sent before its terminal saw the XOFF are not held ones.
constexpr int64_t kXoffGraceNs = 20 * kNsPerMs;
// A sentence longer than this is noise: it is dropped.
constexpr size_t kMaxSentence = 512;
// The identify request, as far as its name.
constexpr std::string_view kIdentifyStart = "$PBRSNP,";

}  // namespace

FlytecSim::FlytecSim(SimConfig config)
    : instrument_(std::move(config.flights), std::move(config.waypoints)),
      misbehave_(config.misbehave),
      paced_(config.paced) {}

FlytecSim::~FlytecSim() = default;

bool FlytecSim::Open(std::string* error) {
  return pty_.Open(B57600, error);
}

int32_t FlytecSim::PortBaud() const {
  return pty_.PortSpeed() == B57600 ? kSimBaud : 0;
}

void FlytecSim::Stop() {
  pty_.Stop();
}

std::vector<Upload> FlytecSim::Uploads() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return instrument_.uploads();
}

std::vector<SimWaypoint> FlytecSim::Waypoints() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return instrument_.waypoints();
}

void FlytecSim::Serve(int watchFd) {
  pty_.Watch(watchFd);
  for (;;) {
    pollfd fds[3] = {
        {pty_.master(), POLLIN, 0}, {pty_.wake(), POLLIN, 0}, {pty_.watch(), POLLIN, 0}};
    const int n = ::poll(fds, pty_.watch() >= 0 ? 3 : 2, -1);
    if (n < 0 && errno != EINTR) return;
    if (pty_.Stopping()) return;
    if (fds[0].revents & POLLIN) Receive();
    if (!AnswerSentences()) return;
    if (fds[0].revents & (POLLHUP | POLLERR)) {
      // No host holds the port: wait for one without spinning.
      if (!Pump(sim::NowNs() + 10 * kNsPerMs)) return;
    }
  }
}

void FlytecSim::Receive() {
  uint8_t buf[512];
  const ssize_t n = ::read(pty_.master(), buf, sizeof buf);
  if (n <= 0) return;
  // Bytes sent at another speed reach the instrument as noise.
  const bool understood = PortBaud() == kSimBaud;
  const bool holding = holdingSinceNs_ >= 0 && sim::NowNs() - holdingSinceNs_ > kXoffGraceNs;
  for (ssize_t i = 0; i < n; ++i) {
    const uint8_t c = buf[i];
    if (c == kXoff || c == kXon) {
      hostHolds_ = c == kXoff;
      continue;
    }
    if (holding) held_.fetch_add(1);
    if (!understood) {
      heard_.clear();
      unfinished_ = 0;
      continue;
    }
    heard_.push_back(static_cast<char>(c));
    unfinished_ = c == '\n' ? 0 : unfinished_ + 1;
    // A sentence longer than any the instrument knows is noise; whole
    // sentences heard before it wait for their answers.
    if (unfinished_ > kMaxSentence) {
      heard_.resize(heard_.size() - unfinished_);
      unfinished_ = 0;
    }
  }
}

bool FlytecSim::AnswerSentences() {
  for (;;) {
    const size_t end = heard_.find('\n');
    if (end == std::string::npos) return true;
    std::string sentence = heard_.substr(0, end);
    heard_.erase(0, end + 1);
    if (!sentence.empty() && sentence.back() == '\r') sentence.pop_back();
    const size_t start = sentence.find('$');
    if (start == std::string::npos) continue;
    sentence.erase(0, start);
    std::string answer;
    size_t stored = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      const size_t before = instrument_.waypoints().size();
      answer = instrument_.Handle(sentence);
      stored = instrument_.waypoints().size() - before;
    }
    if (!SendAnswer(answer)) return false;
    if (misbehave_.xoffAfterIdentify && !misbehave_.silent && !answer.empty() &&
        sentence.starts_with(kIdentifyStart)) {
      const uint8_t xoff = kXoff;
      if (!Write(&xoff, 1)) return false;
      if (holdingSinceNs_ < 0) holdingSinceNs_ = sim::NowNs();  // held for good
    }
    if (stored > 0 && misbehave_.busyMs > 0 && !Hold(misbehave_.busyMs)) return false;
  }
}

bool FlytecSim::SendAnswer(const std::string& answer) {
  if (misbehave_.silent || answer.empty()) return true;
  do {
    if (!SendRound(answer)) return false;
  } while (misbehave_.flood && heard_.find('\n') == std::string::npos);
  return true;
}

bool FlytecSim::SendRound(const std::string& answer) {
  size_t size = answer.size();
  if (misbehave_.cutAfter >= 0) size = std::min(size, static_cast<size_t>(misbehave_.cutAfter));
  const auto* data = reinterpret_cast<const uint8_t*>(answer.data());
  if (misbehave_.pauseAt >= 0 && static_cast<size_t>(misbehave_.pauseAt) < size) {
    const size_t first = static_cast<size_t>(misbehave_.pauseAt);
    if (!Send(data, first)) return false;
    if (!Pump(sim::NowNs() + int64_t{misbehave_.pauseMs} * kNsPerMs)) return false;
    return Send(data + first, size - first);
  }
  return Send(data, size);
}

bool FlytecSim::Send(const uint8_t* data, size_t n) {
  const size_t chunk = paced_ ? kPacedChunk : kUnpacedChunk;
  int64_t due = sim::NowNs();
  for (size_t sent = 0; sent < n;) {
    while (hostHolds_) {
      if (!Pump(sim::NowNs() + kHeldPollNs)) return false;
      due = sim::NowNs();  // the wire starts anew when the host lets go
    }
    const size_t k = std::min(chunk, n - sent);
    if (paced_) {
      // A byte is there once its last bit has crossed the wire.
      due += static_cast<int64_t>(k) * kBitsPerByte * sim::kNsPerSecond / kSimBaud;
      if (!Pump(due)) return false;
    }
    // A host listening at another speed hears nothing it can read.
    if (PortBaud() == kSimBaud && !Write(data + sent, k)) return false;
    sent += k;
  }
  return true;
}

bool FlytecSim::Hold(uint32_t ms) {
  const uint8_t xoff = kXoff;
  const uint8_t xon = kXon;
  if (!Write(&xoff, 1)) return false;
  holdingSinceNs_ = sim::NowNs();
  const bool served = Pump(holdingSinceNs_ + int64_t{ms} * kNsPerMs);
  holdingSinceNs_ = -1;
  return served && Write(&xon, 1);
}

bool FlytecSim::Write(const uint8_t* data, size_t n) {
  return pty_.Write(data, n, [this](int64_t deadlineNs) { return Pump(deadlineNs); });
}

bool FlytecSim::Pump(int64_t deadlineNs) {
  for (;;) {
    if (pty_.Stopping()) return false;
    const int64_t left = deadlineNs - sim::NowNs();
    if (left <= 0) return true;
    pollfd fds[2] = {{pty_.wake(), POLLIN, 0}, {pty_.master(), POLLIN, 0}};
    timespec ts{left / sim::kNsPerSecond, left % sim::kNsPerSecond};
    if (::ppoll(fds, 2, &ts, nullptr) > 0 && (fds[1].revents & POLLIN)) Receive();
    if (fds[1].revents & (POLLHUP | POLLERR)) {
      // No host: sleep out the wait rather than spin on the hang-up.
      pollfd wake{pty_.wake(), POLLIN, 0};
      const int64_t rest = std::max<int64_t>(0, deadlineNs - sim::NowNs());
      timespec r{rest / sim::kNsPerSecond, rest % sim::kNsPerSecond};
      ::ppoll(&wake, 1, &r, nullptr);
    }
  }
}

}  // namespace flytec_sim
