// tavrel download flytec and tavrel upload flytec: a Flytec instrument's
// flight list, flights and waypoints through the Varioport control, created
// by its ProgID and driven by method names as a script host drives it.
#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "device_command.h"
#include "flytec_commands.h"
#include "host/devices/control_call.h"
#include "host/devices/controls_host.h"
#include "host/devices/download_progress.h"
#include "host/devices/flytec_session.h"
#include "host/files/store_download.h"
#include "host/files/trackfiles.h"
#include "option_numbers.h"
#include "port_option.h"
#include "trackvault/trackvault.h"
#include "tv/platform.h"
#include "varioport/varioport.h"

namespace tavrel {
namespace {

constexpr const char* kDownloadUsage =
    "usage: tavrel download flytec (--port N | --device PATH) "
    "(--list | [--flight N] [--keep-partial] --out FILE | --waypoints [--keep-partial] --out FILE)";
constexpr const char* kUploadUsage =
    "usage: tavrel upload flytec (--port N | --device PATH) WAYPOINTS";
// The store's name of a downloaded track starts with this; its points are
// counted in this unit.
constexpr const char* kDevice = "Flytec";
constexpr const char* kUnit = "fixes";
// The files that carry waypoints to and from the instrument.
constexpr const char* kWaypointExtensions[] = {".pot", ".tvk"};

// Matches the end of the path exactly, case included. The name must be longer than the extension,
// so ".pot" alone is refused while "a.pot" passes.
bool IsWaypointFile(const std::string& path) {
  for (const char* ext : kWaypointExtensions) {
    const std::string e(ext);
    if (path.size() > e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0) {
      return true;
    }
  }
  return false;
}

// The control, connected to an instrument that answers; an empty handle
// with the reason in *error when it cannot be.
tv::component::ControlRef Connect(const SerialPortOption& port, std::string* error) {
  // When creation fails, the empty handle passes straight through with whatever error the creation
  // left.
  tv::component::ControlRef control = CreateShippedControl(VARIOPORT_PROGID, error);
  // Only a failure to open gets the port's description in front. The created control is then
  // dropped, so the caller's single emptiness test covers both failures.
  if (control && !OpenFlytec(control.get(), port.number, error)) {
    *error = port.where + ": " + *error;
    return {};
  }
  return control;
}

int ListFlights(const SerialPortOption& port) {
  const DeviceInterrupts interrupts;
  std::string error;
  tv::component::ControlRef control = Connect(port, &error);
  // A failed connection counts as interrupted only when the platform reports a cancel request.
  if (!control) return Ended(PlatformCancelRequested() != 0, error);
  std::vector<FlytecFlight> flights;
  TransferEnd end;
  const bool listed = ListFlytecFlights(control.get(), &flights, &end, &error);
  // Closed before the result is checked, so the port is released on success and on failure alike.
  ClosePort(control.get());
  if (!listed) return Ended(end.interrupted, port.where + ": " + error);
  // The notice goes to standard error, so standard output keeps one line per flight and stays
  // empty here.
  if (flights.empty()) std::fprintf(stderr, "tavrel: the instrument holds no flights\n");
  for (const FlytecFlight& f : flights) std::printf("%s\n", FlightLine(f).c_str());
  return 0;
}

int DownloadFlight(const SerialPortOption& port, int32_t flight, const std::string& out,
                   bool keep) {
  const DeviceInterrupts interrupts;
  std::string error;
  tv::component::ControlRef control = Connect(port, &error);
  if (!control) return Ended(PlatformCancelRequested() != 0, error);
  DownloadProgress progress(stderr);
  std::vector<FlightPoint> fixes;
  TransferEnd end;
  const bool downloaded =
      DownloadFlytecFlight(control.get(), flight, progress, &fixes, &end, &error);
  ClosePort(control.get());
  // Checked before downloaded: a cut transfer goes to FailKeeping with the fixes read so far,
  // whatever the call returned. Flights carry no points of interest, hence the empty list.
  if (end.cut) {
    return FailKeeping(port.where + ": " + error, keep, out, kDevice, fixes, {}, kUnit,
                       TVTK_KIND_TRACKS);
  }
  if (!downloaded) return Ended(end.interrupted, port.where + ": " + error);
  // The fixes are stored first, and WriteTrackFile then writes what the store holds.
  if (!StoreDownload(kDevice, fixes, {}, kUnit, &error) ||
      !WriteTrackFile(out, TVTK_KIND_TRACKS, &error)) {
    return Fail(error);
  }
  // -1, the value DownloadFlytec passes when --flight is left out, reads as "the current flight".
  const std::string which =
      flight < 0 ? std::string("the current flight") : "flight " + std::to_string(flight);
  std::printf("downloaded %zu fixes of %s -> %s\n", fixes.size(), which.c_str(), out.c_str());
  return 0;
}

int DownloadWaypoints(const SerialPortOption& port, const std::string& out, bool keep) {
  const DeviceInterrupts interrupts;
  std::string error;
  tv::component::ControlRef control = Connect(port, &error);
  if (!control) return Ended(PlatformCancelRequested() != 0, error);
  std::vector<WaypointRecord> waypoints;
  TransferEnd end;
  const bool read = DownloadFlytecWaypoints(control.get(), &waypoints, &end, &error);
  ClosePort(control.get());
  // Same order as for flights: a cut is handled first. The waypoints read so far travel as the
  // partial list, with no track points.
  if (end.cut) {
    return FailKeeping(port.where + ": " + error, keep, out, kDevice, {}, waypoints, kUnit,
                       TVTK_KIND_WAYPOINTS);
  }
  if (!read) return Ended(end.interrupted, port.where + ": " + error);
  if (!StoreWaypoints(waypoints, &error) || !WriteTrackFile(out, TVTK_KIND_WAYPOINTS, &error)) {
    return Fail(error);
  }
  std::printf("downloaded %zu waypoints -> %s\n", waypoints.size(), out.c_str());
  return 0;
}

int Upload(const Args& given) {
  // upload knows only flytec; any other first word, or none, gets the usage text.
  if (given.empty() || given[0] != "flytec") return Fail(kUploadUsage);
  Args args(given.begin() + 1, given.end());
  SerialPortOption port;
  std::string error;
  if (!TakeSerialPort(args, &port, &error)) return Fail(error);
  // Exactly one argument must remain after the port options. It must not look like an option, so a
  // stray flag is not taken as a file name.
  if (args.size() != 1 || args[0].starts_with("--")) return Fail(kUploadUsage);
  const std::string file = args[0];
  if (!IsWaypointFile(file)) return Fail("'" + file + "': give a .pot or .tvk file of waypoints");
  // Reading loads the file into the store, and StoredWaypoints then copies its waypoints out, so
  // these calls run in this order.
  if (!ReadTrackFile(file, &error)) return Fail(error);
  const std::vector<WaypointRecord> waypoints = StoredWaypoints();
  if (waypoints.empty()) return Fail("'" + file + "' holds no waypoints");
  // The file is checked completely before connecting, so a bad or empty file never opens the port.
  const DeviceInterrupts interrupts;
  tv::component::ControlRef control = Connect(port, &error);
  if (!control) return Ended(PlatformCancelRequested() != 0, error);
  int32_t sent = 0;
  const bool uploaded = UploadFlytecWaypoints(control.get(), waypoints, &sent, &error);
  ClosePort(control.get());
  // An interruption is recognised by the exact error text "interrupted". sent reports how many
  // waypoints went out before the stop.
  if (!uploaded) {
    return Ended(error == "interrupted",
                 port.where + ": " + error + " (" + std::to_string(sent) + " sent)");
  }
  std::printf("uploaded %d waypoints\n", sent);
  return 0;
}

}  // namespace

int DownloadFlytec(Args args) {
  SerialPortOption port;
  std::string error;
  const bool list = TakeFlag(args, "--list");
  const bool waypoints = TakeFlag(args, "--waypoints");
  const bool keep = TakeFlag(args, kKeepPartial);
  const std::string flight = TakeOption(args, "--flight");
  const std::string out = TakeOption(args, "--out");
  if (!TakeSerialPort(args, &port, &error)) return Fail(error);
  // The three modes are summed as numbers, so at most one of --list, --waypoints and --flight may
  // be given. list == !out.empty() makes --list refuse --out and every other mode require it, and
  // --keep-partial is refused with --list. For example, "--waypoints --flight 3" sums to 2 and
  // gets the usage text.
  if (!args.empty() || list + waypoints + !flight.empty() > 1 || list == !out.empty() ||
      (list && keep)) {
    return Fail(kDownloadUsage);
  }
  if (list) return ListFlights(port);
  if (waypoints) {
    if (!IsWaypointFile(out)) return Fail("'" + out + "': waypoints go to a .pot or .tvk file");
    return DownloadWaypoints(port, out, keep);
  }
  // Stays -1 without --flight, which asks for the current flight. A given number must lie in 0 to
  // VARIOPORT_MAX_FLIGHT_NO.
  long number = -1;
  if (!flight.empty() && !ParseNumber(flight, 0, VARIOPORT_MAX_FLIGHT_NO, &number)) {
    return Fail("--flight takes 0 to " + std::to_string(VARIOPORT_MAX_FLIGHT_NO));
  }
  if (!IsWritable(out, &error)) return Fail(error);
  return DownloadFlight(port, static_cast<int32_t>(number), out, keep);
}

}  // namespace tavrel

TAVREL_COMMAND(upload, "upload",
               "upload flytec (--port N | --device PATH) WAYPOINTS  sends the waypoints of a "
               ".pot or .tvk file to a Flytec instrument",
               tavrel::Upload);
