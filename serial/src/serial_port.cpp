// SerialPort: open, close and configure a numbered port; purge and speed.
#include "tvserial/serial_port.h"

#include <climits>
#include <utility>

#include "tv/platform.h"

namespace tvserial {

SerialPort::SerialPort() : SerialPort(RealSerialEnv()) {}

SerialPort::SerialPort(SerialEnv env) : env_(std::move(env)) {
  // An env without a clock gets the monotonic one, so clock() always has a clock to return.
  if (!env_.clock) env_.clock = &MonotonicClock();
}

SerialPort::~SerialPort() {
  Close();
}

bool SerialPort::Open(int32_t port, int32_t baud, bool outputFlowControl) {
  if (transport_) return false;
  // The number is stored before the device lookup, so PortNumber reports it even after a failed
  // Open.
  port_ = port;
  char path[PATH_MAX];
  if (PlatformSerialDevice(port, path, sizeof path) < 0) return false;
  // An env without a factory, or a factory returning null, fails the open.
  std::unique_ptr<SerialTransport> transport = env_.newTransport ? env_.newTransport() : nullptr;
  if (!transport || !transport->Open(path)) return false;
  // The opened device is closed again, so a configure failure leaves neither the object nor the
  // device open.
  if (!transport->Configure(baud, outputFlowControl)) {
    transport->Close();
    return false;
  }
  // The port counts as open only once every step succeeded.
  transport_ = std::move(transport);
  clock().SleepMs(kOpenSettleMs);
  return true;
}

bool SerialPort::Close() {
  if (!transport_) return false;
  transport_->Close();
  transport_.reset();
  return true;
}

void SerialPort::Purge() {
  if (!transport_) return;
  const uint32_t start = clock().NowMs();
  uint8_t chunk[kPurgeChunk];
  for (;;) {
    if (PlatformCancelRequested()) return;
    const int32_t queued = transport_->Queued();
    if (queued <= 0) return;
    // At most kPurgeChunk bytes go per pass; the pause that follows lets more arrive before the
    // queue is asked again.
    if (transport_->Read(chunk, queued < kPurgeChunk ? queued : kPurgeChunk) < 0) return;
    clock().SleepMs(kPurgePauseMs);
    // The unsigned difference stays right across the 32-bit tick wrap.
    if (clock().NowMs() - start >= kPurgeLimitMs) return;
  }
}

bool SerialPort::SetBaudRate(int32_t baud) {
  if (!transport_) return false;
  const bool set = transport_->SetBaud(baud);
  // The settle wait happens even when the speed was refused.
  clock().SleepMs(kBaudSettleMs);
  return set;
}

}  // namespace tvserial
