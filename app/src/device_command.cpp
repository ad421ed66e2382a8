/*
 * Installs SIGINT and SIGTERM handlers that record the signal and raise the platform's cancel
 * request, and restores the earlier handlers on destruction. It also turns a failed device command
 * into its exit status, storing and writing what a cut transfer brought when asked to keep it.
 */
#include "device_command.h"

#include "command.h"
#include "host/files/trackfiles.h"
#include "tv/platform.h"

namespace tavrel {
namespace {

// The signal that asked the device call to end.
volatile sig_atomic_t g_signal = SIGINT;

// Records which signal came so that Ended can build the exit status from it.
extern "C" void RequestCancel(int signal) {
  g_signal = signal;
  PlatformRequestCancel();
}

void Catch(int signal, struct sigaction* before) {
  struct sigaction action {};
  action.sa_handler = RequestCancel;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a wait in progress returns at once and sees the request.
  action.sa_flags = 0;
  sigaction(signal, &action, before);
}

}  // namespace

DeviceInterrupts::DeviceInterrupts() {
  Catch(SIGINT, &int_);
  Catch(SIGTERM, &term_);
}

DeviceInterrupts::~DeviceInterrupts() {
  sigaction(SIGINT, &int_, nullptr);
  sigaction(SIGTERM, &term_, nullptr);
}

// g_signal starts as SIGINT, so an interruption with no recorded signal still ends with 130.
int Ended(bool interrupted, const std::string& error) {
  if (!interrupted) return Fail(error);
  Fail("interrupted");
  return kSignalStatusBase + g_signal;
}

int FailKeeping(const std::string& error, bool keep, const std::string& out,
                const std::string& device, const std::vector<FlightPoint>& points,
                const std::vector<WaypointRecord>& waypoints, const char* unit, TvtkDataKind kind) {
  if (!keep) {
    return Fail(error + "; nothing was written (" + kKeepPartial + " keeps what was read)");
  }
  if (points.empty() && waypoints.empty()) return Fail(error + "; nothing came to keep");
  std::string written;
  // written serves as the failure reason of either step.
  if (!StoreDownload(device, points, waypoints, unit, &written) ||
      !WriteTrackFile(out, kind, &written)) {
    return Fail(error + "; keeping what was read failed: " + written);
  }
  return Fail(error + "; what was read is in " + out);
}

}  // namespace tavrel
