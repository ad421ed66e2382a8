// The command line of the logger simulator.
#ifndef SKYTRAQ_SIM_SIM_OPTIONS_H
#define SKYTRAQ_SIM_SIM_OPTIONS_H

#include <string>
#include <vector>

#include "skytraq_sim/logger_model.h"

namespace skytraq_sim {

extern const char kUsage[];

// The logger configuration of the arguments (without the program name),
// its log read from --image or made from --igc. False, with a one-line
// reason in `error`, for an unknown option, a bad value or an unreadable file.
bool ParseOptions(const std::vector<std::string>& args, LoggerConfig* config, std::string* error);

}  // namespace skytraq_sim

#endif
