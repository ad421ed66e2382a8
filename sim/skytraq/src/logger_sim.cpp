/*
 * Runs the simulated logger on a pseudo-terminal. Serve polls the master, the wake pipe and an
 * optional watched descriptor. Receive feeds the host's bytes to a FrameReader and hands each
 * finished frame to LoggerModel. Send paces the answer in chunks at the speed the logger had
 * before the command. Bytes are taken only while the port's speed matches the logger's, and
 * answers are written only while the port matches the answer's speed. baud_ is atomic so other
 * threads can read it while Serve changes it.
 */
#include "skytraq_sim/logger_sim.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

namespace skytraq_sim {
namespace {

using sim::kBitsPerByte;
// Bytes written at once: about 2 ms of the wire.
constexpr int32_t kChunksPerSecond = 500;

struct SpeedCode {
  speed_t code;
  int32_t baud;
};
// B0 pairs with 0, so an unknown speed reads as 0 in both directions.
constexpr std::array<SpeedCode, 12> kSpeedCodes{{{B1200, 1200},
                                                 {B2400, 2400},
                                                 {B4800, 4800},
                                                 {B9600, 9600},
                                                 {B19200, 19200},
                                                 {B38400, 38400},
                                                 {B57600, 57600},
                                                 {B115200, 115200},
                                                 {B230400, 230400},
                                                 {B460800, 460800},
                                                 {B921600, 921600},
                                                 {B0, 0}}};

// The terminal's code of a speed in baud; B0 for a speed it has no code for.
speed_t SpeedCodeOf(int32_t baud) {
  for (const SpeedCode& s : kSpeedCodes) {
    if (s.baud == baud) return s.code;
  }
  return B0;
}

}  // namespace

// model_ is declared before baud_, so it is built before baud_ reads its speed.
LoggerSim::LoggerSim(LoggerConfig config) : model_(std::move(config)), baud_(model_.baud()) {}

LoggerSim::~LoggerSim() = default;

bool LoggerSim::Open(std::string* error) {
  // The port starts at the logger's own speed. A speed with no terminal code gives B0, which keeps
  // the default.
  return pty_.Open(SpeedCodeOf(model_.baud()), error);
}

int32_t LoggerSim::PortBaud() const {
  const speed_t code = pty_.PortSpeed();
  for (const SpeedCode& s : kSpeedCodes) {
    if (s.code == code) return s.baud;
  }
  return 0;
}

void LoggerSim::Stop() {
  pty_.Stop();
}

void LoggerSim::Serve(int watchFd) {
  pty_.Watch(watchFd);
  FrameReader reader;
  for (;;) {
    pollfd fds[3] = {
        {pty_.master(), POLLIN, 0}, {pty_.wake(), POLLIN, 0}, {pty_.watch(), POLLIN, 0}};
    const int n = ::poll(fds, pty_.watch() >= 0 ? 3 : 2, -1);
    if (n < 0 && errno != EINTR) return;
    // This is checked after every wakeup, including one cut short by a signal.
    if (pty_.Stopping()) return;
    if ((fds[0].revents & POLLIN) && !Receive(reader)) return;
    if (fds[0].revents & (POLLHUP | POLLERR)) {
      // No host holds the port: wait for one without spinning.
      if (!WaitUntil(sim::NowNs() + sim::kNsPerSecond / 100)) return;
    }
  }
}

bool LoggerSim::Receive(FrameReader& reader) {
  uint8_t buf[512];
  const ssize_t n = ::read(pty_.master(), buf, sizeof buf);
  // A failed or empty read, such as EAGAIN, is ignored.
  if (n <= 0) return true;
  // Bytes sent at another speed reach the logger as noise.
  if (PortBaud() != model_.baud()) {
    // Dropping a partly read frame keeps the noise from completing it.
    reader.Reset();
    return true;
  }
  for (ssize_t i = 0; i < n; ++i) {
    const FrameReader::Result r = reader.Feed(buf[i]);
    if (r == FrameReader::kNothing) continue;
    // The speed is taken before Handle, because a set-speed acknowledgement still goes out at the
    // old speed.
    const int32_t speed = model_.baud();
    const Bytes answer = r == FrameReader::kFrame ? model_.Handle(reader.payload())
                                                  : model_.HandleBadFrame(reader.payload());
    if (!Send(answer, speed)) return false;
    // The new speed is published only after the answer has gone out.
    baud_ = model_.baud();
  }
  return true;
}

bool LoggerSim::Send(const Bytes& bytes, int32_t baud) {
  // For example, 38400 / 10 / 500 gives 7 bytes. At 4800 the result is 0, and the max raises it to
  // 1.
  const size_t chunk =
      static_cast<size_t>(std::max<int64_t>(1, baud / kBitsPerByte / kChunksPerSecond));
  const int64_t start = sim::NowNs();
  for (size_t sent = 0; sent < bytes.size();) {
    const size_t n = std::min(chunk, bytes.size() - sent);
    // A byte is there once its last bit has crossed the wire.
    const int64_t due =
        start + static_cast<int64_t>(sent + n) * kBitsPerByte * sim::kNsPerSecond / baud;
    if (!WaitUntil(due)) return false;
    // A host listening at another speed hears nothing it can read.
    if (PortBaud() == baud && !Write(bytes.data() + sent, n)) return false;
    sent += n;
  }
  return true;
}

bool LoggerSim::Write(const uint8_t* data, size_t n) {
  // Routing the waits through WaitUntil lets Stop end a write that is stuck.
  return pty_.Write(data, n, [this](int64_t deadlineNs) { return WaitUntil(deadlineNs); });
}

bool LoggerSim::WaitUntil(int64_t deadlineNs) {
  for (;;) {
    if (pty_.Stopping()) return false;
    const int64_t left = deadlineNs - sim::NowNs();
    if (left <= 0) return true;
    pollfd fd{pty_.wake(), POLLIN, 0};
    // Blocks until the deadline or a wake byte. The loop then rechecks both, so early returns are
    // harmless.
    timespec ts{left / sim::kNsPerSecond, left % sim::kNsPerSecond};
    ::ppoll(&fd, 1, &ts, nullptr);
  }
}

}  // namespace skytraq_sim
