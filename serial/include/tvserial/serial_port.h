// A numbered serial port: open and close it, read and write it with
// per-request read timeouts. The device objects of both controls hold one.
// Every wait goes through the port's clock and every device call through its
// transport, so the protocol code above it sees neither termios nor time.
// While the process's cancel request stands (PlatformRequestCancel), reads
// get nothing, writes write nothing and purges stop, so a device call in
// progress ends at once.
#ifndef TVSERIAL_SERIAL_PORT_H
#define TVSERIAL_SERIAL_PORT_H

#include <cstdint>
#include <memory>

#include "tvserial/serial_transport.h"

namespace tvserial {

class SerialPort {
 public:
  SerialPort();  // termios and the monotonic clock
  explicit SerialPort(SerialEnv env);
  // Closes a port left open.
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // The port number last passed to Open (0 before the first Open).
  int32_t PortNumber() const { return port_; }
  bool IsOpen() const { return transport_ != nullptr; }

  // Opens port number `port` (see PlatformSerialDevice) at `baud` bits per
  // second, raw 8-N-1, with XON/XOFF output flow control when asked, then
  // waits 100 ms. False when a port is already open (it stays as it was) or
  // any step fails (the object is left closed).
  bool Open(int32_t port, int32_t baud, bool outputFlowControl);
  // False when no port is open; else closes it.
  bool Close();

  // Empties the input queue: reads what is queued, waits 100 ms, and again
  // until nothing is queued, for at most kPurgeLimitMs. Nothing when closed.
  void Purge();
  // Changes the speed of the open port (bits per second), then waits 30 ms.
  // False when closed or the speed cannot be set.
  bool SetBaudRate(int32_t baud);
  // The next byte (0 to 255), or -1 when none arrived within timeoutMs
  // milliseconds, on a device error or when closed.
  int16_t ReadByte(uint32_t timeoutMs);
  // Two bytes, the first the most significant; -1 when either timed out (a
  // received 0xFFFF reads as -1 too).
  int16_t ReadWord(uint32_t timeoutMs);
  // Reads n bytes; returns early with the count received when 10 ms per byte
  // plus 200 ms have passed, or, when idleMs is not 0, when no byte arrived
  // for idleMs milliseconds. 0 when closed.
  int32_t ReadBlock(uint8_t* buffer, int32_t n, uint32_t idleMs = 0);
  // Writes n bytes, waiting no longer than the bytes need on the line plus
  // kWriteGraceMs (a device holding the output with XOFF); returns the count
  // written, fewer than n when the time ran out (0 when closed).
  int32_t WriteBlock(const uint8_t* buffer, int32_t n);

  static constexpr uint32_t kOpenSettleMs = 100;
  static constexpr uint32_t kBaudSettleMs = 30;
  static constexpr uint32_t kPurgePauseMs = 100;
  // A device that never stops sending cannot hold Purge longer than this.
  static constexpr uint32_t kPurgeLimitMs = 3000;
  static constexpr int32_t kPurgeChunk = 32768;
  // Total read timeout: kReadMsPerByte for each byte asked plus kReadBaseMs.
  static constexpr uint32_t kReadMsPerByte = 10;
  static constexpr uint32_t kReadBaseMs = 200;

  // What the port stands on (a device object opens more ports on the same)
  // and the clock it waits by.
  const SerialEnv& Env() const { return env_; }
  Clock& clock() const { return *env_.clock; }

 private:
  SerialEnv env_;
  int32_t port_ = 0;
  std::unique_ptr<SerialTransport> transport_;  // null while closed
};

}  // namespace tvserial

#endif
