// The device side of a serial port: what SerialPort asks of the system. The
// termios transport in production; tests put a scripted fake in its place.
#ifndef TVSERIAL_SERIAL_TRANSPORT_H
#define TVSERIAL_SERIAL_TRANSPORT_H

#include <cstdint>
#include <functional>
#include <memory>

#include "tvserial/clock.h"

namespace tvserial {

// How long a write may wait beyond the time its bytes need on the line: as
// long as the protocols wait for a device's answer. A device that holds the
// output with XOFF and never releases it fails the write after this.
inline constexpr uint32_t kWriteGraceMs = 2000;
// The longest a wait goes without looking at the process's cancel request
// (PlatformCancelRequested), so that a cancelled call ends this soon.
inline constexpr uint32_t kCancelCheckMs = 50;

class SerialTransport {
 public:
  virtual ~SerialTransport() = default;
  // Opens the device at `path` for reading and writing, exclusively.
  virtual bool Open(const char* path) = 0;
  // Raw 8-N-1 at `baud` bits per second, no hardware flow control, XON/XOFF
  // output flow control when asked, reads that never block.
  virtual bool Configure(int32_t baud, bool outputFlowControl) = 0;
  // Changes only the speed (bits per second).
  virtual bool SetBaud(int32_t baud) = 0;
  // Bytes received and not read yet; -1 on a device error.
  virtual int32_t Queued() = 0;
  // Waits up to timeoutMs milliseconds for input: 1 when input is queued,
  // 0 when the time ran out, -1 on a device error, a hang-up or while a
  // cancel is requested.
  virtual int32_t WaitReadable(uint32_t timeoutMs) = 0;
  // Reads up to n queued bytes without waiting: the count read, -1 on error.
  virtual int32_t Read(uint8_t* buffer, int32_t n) = 0;
  // Writes the n bytes, waiting until the device took them all, but no
  // longer than the bytes need on the line at the set speed (10 bits a byte)
  // plus kWriteGraceMs, and no longer than a cancel request: the count
  // written (fewer than n when the time ran out), -1 when no byte was
  // written.
  virtual int32_t Write(const uint8_t* buffer, int32_t n) = 0;
  virtual void Close() = 0;
};

// What a port stands on: where its transports come from and the clock it
// waits by. A device object that opens more ports hands the same on.
struct SerialEnv {
  std::function<std::unique_ptr<SerialTransport>()> newTransport;
  Clock* clock = nullptr;
};

// Termios transports and the monotonic clock.
SerialEnv RealSerialEnv();

}  // namespace tvserial

#endif
