// Serial port numbers and the devices they name.
#include <cstring>
#include <map>
#include <string>

#include "tv/export_guard.h"
#include "tv/platform.h"

namespace {
// Port numbers the host mapped to device paths.
std::map<int32_t, std::string>& Mapped() {
  // Function-local static, so the map is built on first use and the two exports below share one
  // map.
  static std::map<int32_t, std::string> mapped;
  return mapped;
}
constexpr const char* kDefaultDevicePrefix = "/dev/ttyS";
}  // namespace

extern "C" int32_t PlatformSetSerialDevice(int32_t port, const char* path) {
  return tv::Guarded(0, [&] {
    // Ports start at 1: zero or a negative port returns 0 and changes nothing.
    if (port < 1) return 0;
    if (!path || !*path) {
      Mapped().erase(port);
    } else {
      // Setting the same port again replaces the earlier path.
      Mapped()[port] = path;
    }
    return 1;
  });
}

extern "C" int32_t PlatformSerialDevice(int32_t port, char* out, size_t cap) {
  return tv::Guarded(-1, [&] {
    if (port < 1 || !out) return -1;
    auto it = Mapped().find(port);
    const std::string path =
        it != Mapped().end() ? it->second : kDefaultDevicePrefix + std::to_string(port - 1);
    // cap must also hold the NUL. /dev/ttyS0 is 10 characters, so a cap of 10 returns -1 and
    // leaves out untouched.
    if (path.size() + 1 > cap) return -1;
    std::memcpy(out, path.c_str(), path.size() + 1);
    return static_cast<int32_t>(path.size());
  });
}
