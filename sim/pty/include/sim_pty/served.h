// A device simulator serving on a thread of its own for the life of the
// object, for the tests and benchmarks that talk to it through the real
// serial code; optionally mapped to a serial port number.
#ifndef SIM_PTY_SERVED_H
#define SIM_PTY_SERVED_H

#include <cstdint>
#include <string>
#include <thread>
#include <utility>

#include "tv/platform.h"

namespace sim {

template <typename Sim>
class Served {
 public:
  // Opens the simulator made from `config` and serves it; with a port
  // number above 0 the port names its terminal until the object ends.
  template <typename Config>
  explicit Served(Config config, int16_t port = 0) : sim_(std::move(config)), port_(port) {
    ok_ = sim_.Open(&error_);
    if (!ok_) return;
    if (port_ > 0) PlatformSetSerialDevice(port_, sim_.device().c_str());
    thread_ = std::thread([this] { sim_.Serve(); });
  }
  ~Served() {
    if (!ok_) return;
    if (port_ > 0) PlatformSetSerialDevice(port_, nullptr);
    sim_.Stop();
    thread_.join();
  }
  Served(const Served&) = delete;
  Served& operator=(const Served&) = delete;

  // False, with the reason in error(), when the terminal could not be opened.
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  Sim& sim() { return sim_; }
  const std::string& device() const { return sim_.device(); }

 private:
  Sim sim_;
  int16_t port_;
  bool ok_ = false;
  std::string error_;
  std::thread thread_;
};

}  // namespace sim

#endif
