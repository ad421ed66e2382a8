// The simulated SkyTraq logger on a pseudo-terminal: a host opens the
// terminal's device as its serial port. The logger hears only frames sent
// at its own serial speed (the speed the host set on the port, which the
// terminal's master side sees), answers them as LoggerModel says, and sends
// each answer no faster than the wire would carry it (10 bits a byte).
#ifndef SKYTRAQ_SIM_LOGGER_SIM_H
#define SKYTRAQ_SIM_LOGGER_SIM_H

#include <atomic>
#include <cstdint>
#include <string>

#include "sim_pty/pty_device.h"
#include "skytraq_sim/logger_model.h"

namespace skytraq_sim {

class LoggerSim {
 public:
  explicit LoggerSim(LoggerConfig config);
  ~LoggerSim();
  LoggerSim(const LoggerSim&) = delete;
  LoggerSim& operator=(const LoggerSim&) = delete;

  // Opens the pseudo-terminal. False, with a one-line reason in `error`,
  // when it cannot.
  bool Open(std::string* error);
  // The device a host opens as its serial port.
  const std::string& device() const { return pty_.device(); }

  // Serves the host until Stop() is called, or until `watchFd` (when not -1)
  // reaches its end or fails.
  void Serve(int watchFd = -1);
  // Makes Serve return soon; callable from any thread.
  void Stop();

  // The speed the logger talks at now, baud.
  int32_t baud() const { return baud_.load(); }

 private:
  // The speed the host's port is set to, baud (0 when unknown).
  int32_t PortBaud() const;
  // Takes what the host sent; false when serving is to end.
  bool Receive(FrameReader& reader);
  // Sends `bytes` paced at `baud`; false when serving is to end.
  bool Send(const Bytes& bytes, int32_t baud);
  // Writes `n` bytes as the terminal takes them; bytes it takes for none
  // for a second are lost. False when serving is to end.
  bool Write(const uint8_t* data, size_t n);
  // Waits until the monotonic time `deadlineNs`; false when serving is to end.
  bool WaitUntil(int64_t deadlineNs);

  LoggerModel model_;
  sim::PtyDevice pty_;
  std::atomic<int32_t> baud_;
};

}  // namespace skytraq_sim

#endif
