// A FlytecDevice whose instrument answers every request with the fuzz
// input, through the fake serial line on a virtual clock (so its silence
// costs nothing), and a transfer file in a private folder.
#ifndef FUZZ_VARIOPORT_FUZZ_FLYTEC_ANSWER_H
#define FUZZ_VARIOPORT_FUZZ_FLYTEC_ANSWER_H

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "flytec_device.h"
#include "tv/fake_serial.h"
#include "tv/platform.h"

namespace fuzz {

inline void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// The transfer file: one per process, in a folder of its own.
inline const std::string& TransferFile() {
  static const std::string path = [] {
    char templ[] = "/tmp/tvfuzzXXXXXX";
    const char* made = ::mkdtemp(templ);
    if (!made) std::abort();
    return std::string(made) + "/nme0001";
  }();
  return path;
}

class Answering {
 public:
  static constexpr int32_t kPort = 1;
  // Microseconds a byte takes at 57600 baud.
  static constexpr uint32_t kUsPerByte = 174;

  Answering(const uint8_t* data, size_t size) : answer_(data, data + size) {
    PlatformSetSerialDevice(kPort, line_.path().c_str());
    line_.OnWrite([this](tv::test::FakeSerialLine& l, const tv::test::Bytes&) {
      l.Send(answer_, 1, kUsPerByte);
    });
    Check(device_.Connect(kPort));
  }
  tv::varioport::FlytecDevice& device() { return device_; }
  uint64_t ElapsedMs() const { return clock_.ElapsedMs(); }

 private:
  std::vector<uint8_t> answer_;
  tv::test::VirtualClock clock_;
  tv::test::FakeSerialLine line_{clock_};
  tv::varioport::FlytecDevice device_{{}, line_.Env()};
};

}  // namespace fuzz

#endif
