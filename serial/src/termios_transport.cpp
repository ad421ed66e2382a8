// The production transport: a serial device through termios. Opened
// exclusively (TIOCEXCL, and an flock that holds against root too), raw
// 8-N-1, a descriptor that never blocks (O_NONBLOCK, VMIN = VTIME = 0) with
// waits by poll(): a device that holds the output with XOFF, or vanishes
// while holding it, ends a write at its deadline instead of stopping the
// process in the kernel.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <memory>

#include "tv/platform.h"
#include "tvserial/serial_transport.h"

namespace tvserial {
namespace {

constexpr cc_t kXon = 0x11;
constexpr cc_t kXoff = 0x13;
// A start bit, 8 data bits and a stop bit.
constexpr uint32_t kBitsPerByte = 10;

struct SpeedCode {
  int32_t baud;
  speed_t code;
};

constexpr SpeedCode kSpeeds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

// The milliseconds n bytes take on the line at `baud` bits per second, with
// a start and a stop bit around each 8 data bits.
uint64_t LineTimeMs(int32_t n, int32_t baud) {
  if (n <= 0 || baud <= 0) return 0;
  return (uint64_t{kBitsPerByte} * static_cast<uint64_t>(n) * 1000 + static_cast<uint64_t>(baud) -
          1) /
         static_cast<uint64_t>(baud);
}

uint64_t NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

bool SpeedOf(int32_t baud, speed_t* code) {
  for (const SpeedCode& s : kSpeeds) {
    if (s.baud == baud) {
      *code = s.code;
      return true;
    }
  }
  return false;
}

class TermiosTransport final : public SerialTransport {
 public:
  ~TermiosTransport() override { Close(); }

  bool Open(const char* path) override {
    Close();
    fd_ = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return false;
    const int flags = ::fcntl(fd_, F_GETFL);
    // The lock first: a port another holder has keeps that holder's flag.
    if (!::isatty(fd_) || ::flock(fd_, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd_, TIOCEXCL) != 0 ||
        flags < 0 || ::tcgetattr(fd_, &original_) != 0) {
      ::close(fd_);
      fd_ = -1;
      return false;
    }
    return true;
  }

  bool Configure(int32_t baud, bool outputFlowControl) override {
    speed_t speed;
    termios t{};
    if (fd_ < 0 || !SpeedOf(baud, &speed) || ::tcgetattr(fd_, &t) != 0) return false;
    t.c_iflag = outputFlowControl ? IXON : 0;
    t.c_oflag = 0;
    t.c_cflag = CS8 | CREAD | CLOCAL;
    t.c_lflag = 0;
    for (cc_t& c : t.c_cc) c = 0;
    t.c_cc[VSTART] = kXon;
    t.c_cc[VSTOP] = kXoff;
    if (!Apply(t, speed)) return false;
    baud_ = baud;
    // DTR and RTS held off; a pseudo-terminal has no modem lines to refuse it.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd_, TIOCMBIC, &lines);
    return true;
  }

  bool SetBaud(int32_t baud) override {
    speed_t speed;
    termios t{};
    if (fd_ < 0 || !SpeedOf(baud, &speed) || ::tcgetattr(fd_, &t) != 0) return false;
    if (!Apply(t, speed)) return false;
    baud_ = baud;
    return true;
  }

  int32_t Queued() override {
    int queued = 0;
    if (fd_ < 0 || ::ioctl(fd_, FIONREAD, &queued) != 0) return -1;
    return queued;
  }

  // Polls in steps of at most kCancelCheckMs, so that a cancel request ends
  // the wait soon.
  int32_t WaitReadable(uint32_t timeoutMs) override {
    if (fd_ < 0) return -1;
    const uint64_t deadline = NowMs() + timeoutMs;
    for (;;) {
      if (PlatformCancelRequested()) return -1;
      const uint64_t now = NowMs();
      const uint64_t left = deadline > now ? deadline - now : 0;
      pollfd p{fd_, POLLIN, 0};
      const int ready = ::poll(&p, 1, static_cast<int>(std::min<uint64_t>(left, kCancelCheckMs)));
      if (ready < 0 && errno != EINTR) return -1;
      if (ready > 0) return (p.revents & POLLIN) ? 1 : -1;
      if (ready == 0 && left <= kCancelCheckMs) return 0;
    }
  }

  int32_t Read(uint8_t* buffer, int32_t n) override {
    if (fd_ < 0) return -1;
    ssize_t got;
    do {
      got = ::read(fd_, buffer, static_cast<size_t>(n));
    } while (got < 0 && errno == EINTR);
    if (got < 0) return (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : -1;
    return static_cast<int32_t>(got);
  }

  // Writes as much as the device takes, waiting for room with poll(), until
  // all n bytes are written or the deadline passed: the time the bytes need
  // on the line plus kWriteGraceMs, or a cancel request. What the kernel still holds when the
  // deadline passes is dropped, so that closing the port cannot wait on it.
  int32_t Write(const uint8_t* buffer, int32_t n) override {
    if (fd_ < 0) return -1;
    const uint64_t deadline = NowMs() + LineTimeMs(n, baud_) + kWriteGraceMs;
    int32_t done = 0;
    while (done < n) {
      const ssize_t put = ::write(fd_, buffer + done, static_cast<size_t>(n - done));
      if (put > 0) {
        done += static_cast<int32_t>(put);
        continue;
      }
      if (put < 0 && errno == EINTR) continue;
      if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;
      const uint64_t now = NowMs();
      if (now >= deadline || PlatformCancelRequested()) {
        ::tcflush(fd_, TCOFLUSH);
        break;
      }
      pollfd p{fd_, POLLOUT, 0};
      const int ready =
          ::poll(&p, 1, static_cast<int>(std::min<uint64_t>(deadline - now, kCancelCheckMs)));
      if (ready < 0 && errno != EINTR) break;
      if (ready > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) break;
    }
    return done > 0 ? done : -1;
  }

  // Puts back the settings the device had before Open, so that the next
  // user of the port finds it as it was.
  void Close() override {
    if (fd_ < 0) return;
    ::tcsetattr(fd_, TCSANOW, &original_);
    // The exclusive flag outlives this descriptor on a terminal that stays
    // open elsewhere (a pseudo-terminal's other side); lift it first.
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
  }

 private:
  // Sets the speed both ways and checks that the device took the settings.
  bool Apply(termios t, speed_t speed) {
    if (::cfsetispeed(&t, speed) != 0 || ::cfsetospeed(&t, speed) != 0) return false;
    if (::tcsetattr(fd_, TCSANOW, &t) != 0) return false;
    termios now{};
    return ::tcgetattr(fd_, &now) == 0 && ::cfgetospeed(&now) == speed &&
           (now.c_cflag & CSIZE) == CS8 && (now.c_iflag & IXON) == (t.c_iflag & IXON);
  }

  int fd_ = -1;
  termios original_{};  // the device's settings when it was opened
  int32_t baud_ = 0;    // the speed set last, bits per second
};

}  // namespace

SerialEnv RealSerialEnv() {
  SerialEnv env;
  env.newTransport = [] { return std::unique_ptr<SerialTransport>(new TermiosTransport); };
  env.clock = &MonotonicClock();
  return env;
}

}  // namespace tvserial
