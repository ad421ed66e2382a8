/*
 * Reads the serial port option: either a checked port number, or a device path registered with the
 * platform under one fixed port number.
 */
#include "port_option.h"

#include "option_numbers.h"
#include "tv/platform.h"

namespace tavrel {
namespace {

// The port number a --device path is opened as.
constexpr int16_t kDevicePort = 1;
// The largest int16_t, so the cast to port->number cannot overflow.
constexpr long kMaxPort = 32767;

}  // namespace

bool TakeSerialPort(Args& args, SerialPortOption* port, std::string* error) {
  const std::string number = TakeOption(args, "--port");
  const std::string device = TakeOption(args, "--device");
  // Equal emptiness means both options were given or neither was.
  if (number.empty() == device.empty()) {
    return *error = "give one of --port N and --device PATH", false;
  }
  if (!number.empty()) {
    long value = 0;
    if (!ParseNumber(number, 1, kMaxPort, &value)) {
      return *error = "--port takes 1 to " + std::to_string(kMaxPort), false;
    }
    port->number = static_cast<int16_t>(value);
    port->where = "port " + number;
    return true;
  }
  // The device is mapped to kDevicePort, so every --device run opens port 1.
  if (!PlatformSetSerialDevice(kDevicePort, device.c_str())) {
    return *error = "cannot use the device '" + device + "'", false;
  }
  port->number = kDevicePort;
  port->where = device;
  return true;
}

}  // namespace tavrel
