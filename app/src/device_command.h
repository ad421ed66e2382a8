// What the device commands share: Ctrl-C ends the device call in progress
// through the platform's cancel request, so that the session puts the
// device back in order before the command exits; and a transfer that was
// cut is a failure that writes nothing unless the user asked to keep it.
#ifndef TAVREL_DEVICE_COMMAND_H
#define TAVREL_DEVICE_COMMAND_H

#include <csignal>
#include <string>
#include <vector>

#include "host/files/flight_point.h"
#include "host/files/store_download.h"
#include "trackvault/trackvault.h"

namespace tavrel {

// The exit status of a command ended by a signal is this plus the signal's
// number: 130 for Ctrl-C (SIGINT), 143 for SIGTERM.
inline constexpr int kSignalStatusBase = 128;
// The option that keeps what a cut transfer brought.
inline constexpr const char* kKeepPartial = "--keep-partial";

// While it lives, SIGINT and SIGTERM ask the device call in progress to
// end instead of ending the process; the handlers before it come back
// after.
class DeviceInterrupts {
 public:
  DeviceInterrupts();
  ~DeviceInterrupts();
  DeviceInterrupts(const DeviceInterrupts&) = delete;
  DeviceInterrupts& operator=(const DeviceInterrupts&) = delete;

 private:
  struct sigaction int_ {};
  struct sigaction term_ {};
};

// The end of a device command that failed: "tavrel: interrupted" with
// kSignalStatusBase plus the signal's number when Ctrl-C or SIGTERM ended
// it, else the reason with status 1.
int Ended(bool interrupted, const std::string& error);

// A transfer that failed after part of it came: with keep, the part is
// stored (a track named `device` of `points`, and `waypoints`) and written
// to `out` as `kind`, and the failure says so; the command fails either way.
int FailKeeping(const std::string& error, bool keep, const std::string& out,
                const std::string& device, const std::vector<FlightPoint>& points,
                const std::vector<WaypointRecord>& waypoints, const char* unit, TvtkDataKind kind);

}  // namespace tavrel

#endif
