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

constexpr int64_t kNsPerSecond = 1000000000;
// Bits on the wire per byte: start bit, 8 data bits, stop bit.
constexpr int64_t kBitsPerByte = 10;
// Bytes written at once: about 2 ms of the wire.
constexpr int32_t kChunksPerSecond = 500;
// A host that reads nothing for this long (with the terminal's buffer full)
// loses what the logger sends, as a serial line would.
constexpr int64_t kStuckNs = kNsPerSecond;

struct SpeedCode {
  speed_t code;
  int32_t baud;
};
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

int64_t NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * kNsPerSecond + ts.tv_nsec;
}

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

LoggerSim::LoggerSim(LoggerConfig config) : model_(std::move(config)), baud_(model_.baud()) {}

LoggerSim::~LoggerSim() {
  CloseFd(slave_);
  CloseFd(master_);
  CloseFd(wake_[0]);
  CloseFd(wake_[1]);
}

bool LoggerSim::Open(std::string* error) {
  auto fail = [&](const char* what) {
    *error = std::string(what) + ": " + std::strerror(errno);
    return false;
  };
  if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) return fail("pipe");
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) return fail("posix_openpt");
  if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return fail("grantpt");
  const char* name = ::ptsname(master_);
  if (!name) return fail("ptsname");
  device_ = name;
  slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) return fail(name);
  // Raw and at the logger's speed until a host sets the port up.
  termios t{};
  if (::tcgetattr(slave_, &t) != 0) return fail("tcgetattr");
  ::cfmakeraw(&t);
  for (const SpeedCode& s : kSpeedCodes) {
    if (s.baud == model_.baud()) ::cfsetspeed(&t, s.code);
  }
  if (::tcsetattr(slave_, TCSANOW, &t) != 0) return fail("tcsetattr");
  const int flags = ::fcntl(master_, F_GETFL);
  if (flags < 0 || ::fcntl(master_, F_SETFL, flags | O_NONBLOCK) != 0) return fail("fcntl");
  return true;
}

int32_t LoggerSim::PortBaud() const {
  termios t{};
  if (::tcgetattr(master_, &t) != 0) return 0;
  const speed_t code = ::cfgetospeed(&t);
  for (const SpeedCode& s : kSpeedCodes) {
    if (s.code == code) return s.baud;
  }
  return 0;
}

void LoggerSim::Stop() {
  const char byte = 0;
  [[maybe_unused]] const ssize_t n = ::write(wake_[1], &byte, 1);
}

bool LoggerSim::Stopping() {
  pollfd fds[2] = {{wake_[0], POLLIN, 0}, {watch_, POLLIN, 0}};
  if (::poll(fds, watch_ >= 0 ? 2 : 1, 0) <= 0) return false;
  if (fds[0].revents) return true;
  if (!fds[1].revents) return false;
  char buf[256];
  return ::read(watch_, buf, sizeof buf) <= 0;  // what arrives on the watched input is ignored
}

void LoggerSim::Serve(int watchFd) {
  watch_ = watchFd;
  FrameReader reader;
  for (;;) {
    pollfd fds[3] = {{master_, POLLIN, 0}, {wake_[0], POLLIN, 0}, {watch_, POLLIN, 0}};
    const int n = ::poll(fds, watch_ >= 0 ? 3 : 2, -1);
    if (n < 0 && errno != EINTR) return;
    if (Stopping()) return;
    if ((fds[0].revents & POLLIN) && !Receive(reader)) return;
    if (fds[0].revents & (POLLHUP | POLLERR)) {
      // No host holds the port: wait for one without spinning.
      if (!WaitUntil(NowNs() + kNsPerSecond / 100)) return;
    }
  }
}

bool LoggerSim::Receive(FrameReader& reader) {
  uint8_t buf[512];
  const ssize_t n = ::read(master_, buf, sizeof buf);
  if (n <= 0) return true;
  // Bytes sent at another speed reach the logger as noise.
  if (PortBaud() != model_.baud()) {
    reader.Reset();
    return true;
  }
  for (ssize_t i = 0; i < n; ++i) {
    const FrameReader::Result r = reader.Feed(buf[i]);
    if (r == FrameReader::kNothing) continue;
    const int32_t speed = model_.baud();
    const Bytes answer = r == FrameReader::kFrame ? model_.Handle(reader.payload())
                                                  : model_.HandleBadFrame(reader.payload());
    if (!Send(answer, speed)) return false;
    baud_ = model_.baud();
  }
  return true;
}

bool LoggerSim::Send(const Bytes& bytes, int32_t baud) {
  const size_t chunk =
      static_cast<size_t>(std::max<int64_t>(1, baud / kBitsPerByte / kChunksPerSecond));
  const int64_t start = NowNs();
  for (size_t sent = 0; sent < bytes.size();) {
    const size_t n = std::min(chunk, bytes.size() - sent);
    // A byte is there once its last bit has crossed the wire.
    const int64_t due = start + static_cast<int64_t>(sent + n) * kBitsPerByte * kNsPerSecond / baud;
    if (!WaitUntil(due)) return false;
    // A host listening at another speed hears nothing it can read.
    if (PortBaud() == baud && !Write(bytes.data() + sent, n)) return false;
    sent += n;
  }
  return true;
}

bool LoggerSim::Write(const uint8_t* data, size_t n) {
  const int64_t giveUp = NowNs() + kStuckNs;
  for (size_t done = 0; done < n;) {
    const ssize_t w = ::write(master_, data + done, n - done);
    if (w > 0) {
      done += static_cast<size_t>(w);
    } else if ((w < 0 && errno != EAGAIN && errno != EINTR) || NowNs() > giveUp) {
      return true;  // the bytes are lost
    } else if (!WaitUntil(NowNs() + kNsPerSecond / 1000)) {
      return false;
    }
  }
  return true;
}

bool LoggerSim::WaitUntil(int64_t deadlineNs) {
  for (;;) {
    if (Stopping()) return false;
    const int64_t left = deadlineNs - NowNs();
    if (left <= 0) return true;
    pollfd fd{wake_[0], POLLIN, 0};
    timespec ts{left / kNsPerSecond, left % kNsPerSecond};
    ::ppoll(&fd, 1, &ts, nullptr);
  }
}

}  // namespace skytraq_sim
