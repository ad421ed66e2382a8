// The pseudo-terminal a simulated instrument serves on: the master side it
// reads and writes, the slave side it holds open so that the terminal keeps
// its settings between hosts, and a wake pipe that ends its serving loop
// from any thread.
#ifndef SIM_PTY_PTY_DEVICE_H
#define SIM_PTY_PTY_DEVICE_H

#include <termios.h>

#include <cstdint>
#include <functional>
#include <string>

namespace sim {

constexpr int64_t kNsPerSecond = 1000000000;
constexpr int64_t kNsPerMs = 1000000;
// Bits on the wire per byte: start bit, 8 data bits, stop bit.
constexpr int64_t kBitsPerByte = 10;

// Monotonic time, nanoseconds.
int64_t NowNs();

class PtyDevice {
 public:
  PtyDevice() = default;
  ~PtyDevice();
  PtyDevice(const PtyDevice&) = delete;
  PtyDevice& operator=(const PtyDevice&) = delete;

  // Opens the pseudo-terminal, raw and at `speed` (B0: the terminal's own)
  // until a host sets the port up. False, with a one-line reason in `error`,
  // when it cannot.
  bool Open(speed_t speed, std::string* error);
  // The device a host opens as its serial port.
  const std::string& device() const { return device_; }
  // The master side (non-blocking) and the read end of the wake pipe.
  int master() const { return master_; }
  int wake() const { return wake_[0]; }

  // Watches `fd` (or nothing, for -1): its end or failure stops serving.
  void Watch(int fd) { watch_ = fd; }
  int watch() const { return watch_; }
  // Writes n bytes to the master side. While the terminal's buffer is full
  // it waits a millisecond at a time through `wait` (deadline in NowNs
  // time; false: stop serving). Bytes the terminal refuses, or a host that
  // reads nothing for a second leaves no room for, are lost as on a serial
  // line. False only when `wait` says to stop.
  bool Write(const uint8_t* data, size_t n, const std::function<bool(int64_t)>& wait);
  // The output speed the host set on its port; B0 when it cannot be read.
  speed_t PortSpeed() const;
  // Makes Stopping() true; callable from any thread.
  void Stop();
  // True once Stop() was called or the watched descriptor ended or failed.
  // What arrives on the watched descriptor is ignored.
  bool Stopping();

 private:
  int master_ = -1;
  int slave_ = -1;
  int wake_[2] = {-1, -1};
  int watch_ = -1;
  std::string device_;
};

}  // namespace sim

#endif
