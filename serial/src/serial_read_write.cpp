// SerialPort reads and writes under per-request timeouts.
#include <cstdint>

#include "tv/platform.h"
#include "tvserial/serial_port.h"

namespace tvserial {

// Each pass reads a queued byte first and only then waits. With a 2000 ms timeout and silence, the
// wait asks 2001 ms. The next pass finds 2001 > 2000 and returns -1. A byte arriving at 2000 ends
// the wait, and the next pass reads it.
int16_t SerialPort::ReadByte(uint32_t timeoutMs) {
  if (!transport_) return -1;
  const uint32_t start = clock().NowMs();
  for (;;) {
    if (PlatformCancelRequested()) return -1;
    const int32_t queued = transport_->Queued();
    if (queued < 0) return -1;
    if (queued > 0) {
      uint8_t byte = 0;
      const int32_t got = transport_->Read(&byte, 1);
      if (got < 0) return -1;
      // A read that returns 0 bytes falls through to the wait.
      if (got == 1) return byte;
    }
    const uint32_t elapsed = clock().NowMs() - start;
    if (elapsed > timeoutMs) return -1;
    // One tick past the timeout, so that a byte arriving at its last
    // millisecond still counts and an empty wait ends the call.
    if (transport_->WaitReadable(timeoutMs - elapsed + 1) < 0) return -1;
  }
}

int16_t SerialPort::ReadWord(uint32_t timeoutMs) {
  const int16_t high = ReadByte(timeoutMs);
  // The low byte is read even when the high byte already failed, so that failure also waits out
  // the second timeout.
  const int16_t low = ReadByte(timeoutMs);
  if (high < 0 || low < 0) return -1;
  return static_cast<int16_t>((high << 8) | low);
}

int32_t SerialPort::ReadBlock(uint8_t* buffer, int32_t n, uint32_t idleMs) {
  if (!transport_ || !buffer || n <= 0) return 0;
  // The total is computed in 64 bits because 10 ms times a large n overflows 32 bits. For 100
  // bytes, 10 × 100 + 200 = 1200 ms.
  const uint64_t total = uint64_t{kReadMsPerByte} * static_cast<uint64_t>(n) + kReadBaseMs;
  const uint32_t start = clock().NowMs();
  uint32_t lastByte = start;
  int32_t got = 0;
  while (got < n && !PlatformCancelRequested()) {
    const int32_t read = transport_->Read(buffer + got, n - got);
    if (read < 0) break;
    const uint32_t now = clock().NowMs();
    if (read > 0) {
      got += read;
      // After bytes arrive, the loop reads again without waiting until Read returns 0.
      lastByte = now;
      continue;
    }
    const uint32_t elapsed = now - start;
    if (elapsed >= total) break;
    // The wait is the lesser of the total time left and the idle time left. With idleMs 300 and
    // the last byte at 89 ms, the wait is 300 and the call ends at 389.
    uint64_t wait = total - elapsed;
    if (idleMs != 0) {
      const uint32_t silent = now - lastByte;
      if (silent >= idleMs) break;
      if (idleMs - silent < wait) wait = idleMs - silent;
    }
    // 10 ms × INT32_MAX exceeds 32 bits, so the wait is clamped before the cast.
    if (wait > UINT32_MAX) wait = UINT32_MAX;
    if (transport_->WaitReadable(static_cast<uint32_t>(wait)) < 0) break;
  }
  return got;
}

int32_t SerialPort::WriteBlock(const uint8_t* buffer, int32_t n) {
  if (!transport_ || !buffer || n <= 0 || PlatformCancelRequested()) return 0;
  const int32_t written = transport_->Write(buffer, n);
  // A transport result of -1 is reported as 0 bytes written.
  return written > 0 ? written : 0;
}

}  // namespace tvserial
