// The command line of the instrument simulator.
#ifndef FLYTEC_SIM_SIM_OPTIONS_H
#define FLYTEC_SIM_SIM_OPTIONS_H

#include <string>
#include <string_view>
#include <vector>

#include "flytec_sim/flytec_sim.h"

namespace flytec_sim {

extern const char kUsage[];

// The most flights the instrument keeps: flight numbers have two digits.
inline constexpr size_t kMaxFlights = 99;

// The waypoints of a text of lines "NAME,LATITUDE,LONGITUDE,ALTITUDE"
// (degrees, degrees, metres); empty lines and lines starting with "#" are
// skipped. False, with the line in `error`, for a line that is not one.
bool ParseWaypoints(std::string_view text, std::vector<SimWaypoint>* out, std::string* error);

// The configuration of the arguments (without the program name). False,
// with a one-line reason in `error`, for an unknown option, a bad value or
// an unreadable file.
bool ParseOptions(const std::vector<std::string>& args, SimConfig* config, std::string* error);

}  // namespace flytec_sim

#endif
