// The serial port a device command talks through: --port N, or --device
// PATH mapped to a port number as a host maps a USB adapter or a
// pseudo-terminal.
#ifndef TAVREL_PORT_OPTION_H
#define TAVREL_PORT_OPTION_H

#include <cstdint>
#include <string>

#include "command.h"

namespace tavrel {

struct SerialPortOption {
  int16_t number = 0;  // the port number the control opens
  std::string where;   // "port N" or the device path, for messages
};

// Takes "--port N" or "--device PATH" (exactly one) from args; false with a
// one-line reason in *error.
bool TakeSerialPort(Args& args, SerialPortOption* port, std::string* error);

}  // namespace tavrel

#endif
