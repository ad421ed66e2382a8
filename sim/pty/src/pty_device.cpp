/*
 * Opens a pseudo-terminal whose device a host uses as its serial port, and works its non-blocking
 * master side. A self-pipe lets Stop, from any thread, end every wait: Stopping reports a byte in
 * that pipe, or the end or failure of the watched descriptor. Write pushes bytes into the master
 * until they are all taken, a hard error occurs, or a second has passed since the call began. Open
 * must succeed before the other methods are used.
 */
#include "sim_pty/pty_device.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace sim {
namespace {

// A host that reads nothing for this long (with the terminal's buffer full)
// loses what the instrument sends, as a serial line would.
constexpr int64_t kStuckNs = kNsPerSecond;

void CloseFd(int& fd) {
  // Setting -1 afterwards makes a second call do nothing.
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

int64_t NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // For example, 2 s and 5 ns give 2000000005.
  return ts.tv_sec * kNsPerSecond + ts.tv_nsec;
}

PtyDevice::~PtyDevice() {
  CloseFd(slave_);
  CloseFd(master_);
  CloseFd(wake_[0]);
  CloseFd(wake_[1]);
}

bool PtyDevice::Open(speed_t speed, std::string* error) {
  auto fail = [&](const char* what) {
    *error = std::string(what) + ": " + std::strerror(errno);
    return false;
  };
  // The wake byte is never read, so once Stop is called the pipe stays readable and Stopping stays
  // true.
  if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) return fail("pipe");
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) return fail("posix_openpt");
  if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return fail("grantpt");
  const char* name = ::ptsname(master_);
  if (!name) return fail("ptsname");
  device_ = name;
  slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) return fail(name);
  termios t{};
  if (::tcgetattr(slave_, &t) != 0) return fail("tcgetattr");
  ::cfmakeraw(&t);
  // With B0 the terminal keeps its default speed.
  if (speed != B0) ::cfsetspeed(&t, speed);
  if (::tcsetattr(slave_, TCSANOW, &t) != 0) return fail("tcsetattr");
  const int flags = ::fcntl(master_, F_GETFL);
  // Without O_NONBLOCK, reads and writes on the master could block and could not be interrupted by
  // Stop.
  if (flags < 0 || ::fcntl(master_, F_SETFL, flags | O_NONBLOCK) != 0) return fail("fcntl");
  return true;
}

speed_t PtyDevice::PortSpeed() const {
  termios t{};
  // Returns the speed the host set on the slave, as seen from the master, or B0 when it cannot be
  // read.
  if (::tcgetattr(master_, &t) != 0) return B0;
  return ::cfgetospeed(&t);
}

void PtyDevice::Stop() {
  const char byte = 0;
  [[maybe_unused]] const ssize_t n = ::write(wake_[1], &byte, 1);
}

bool PtyDevice::Stopping() {
  pollfd fds[2] = {{wake_[0], POLLIN, 0}, {watch_, POLLIN, 0}};
  // A zero timeout means this only checks and never blocks. The watched descriptor is polled only
  // when it is set.
  if (::poll(fds, watch_ >= 0 ? 2 : 1, 0) <= 0) return false;
  if (fds[0].revents) return true;
  if (!fds[1].revents) return false;
  char buf[256];
  // The data read here is discarded. A read of 0 (end of input) or an error means serving should
  // end.
  return ::read(watch_, buf, sizeof buf) <= 0;
}

bool PtyDevice::Write(const uint8_t* data, size_t n, const std::function<bool(int64_t)>& wait) {
  // The deadline is fixed when the call starts, not renewed each time bytes get through.
  const int64_t giveUp = NowNs() + kStuckNs;
  for (size_t done = 0; done < n;) {
    const ssize_t w = ::write(master_, data + done, n - done);
    if (w > 0) {
      done += static_cast<size_t>(w);
    } else if ((w < 0 && errno != EAGAIN && errno != EINTR) || NowNs() > giveUp) {
      return true;  // the bytes are lost
    } else if (!wait(NowNs() + kNsPerMs)) {
      return false;
    }
  }
  return true;
}

}  // namespace sim
