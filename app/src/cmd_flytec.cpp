// tavrel download flytec and tavrel upload flytec: a Flytec instrument's
// flight list, flights and waypoints through the Varioport control, created
// by its ProgID and driven by method names as a script host drives it.
#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "flytec_commands.h"
#include "host/devices/controls_host.h"
#include "host/devices/download_progress.h"
#include "host/devices/flytec_session.h"
#include "host/files/trackfiles.h"
#include "option_numbers.h"
#include "port_option.h"
#include "trackvault/trackvault.h"

namespace tavrel {
namespace {

constexpr const char* kDownloadUsage =
    "usage: tavrel download flytec (--port N | --device PATH) "
    "(--list | [--flight N] --out FILE | --waypoints --out FILE)";
constexpr const char* kUploadUsage =
    "usage: tavrel upload flytec (--port N | --device PATH) WAYPOINTS";
constexpr const char* kVarioportProgId = "VARIOPORT.VarioportCtrl.1";
// The files that carry waypoints to and from the instrument.
constexpr const char* kWaypointExtensions[] = {".pot", ".tvk"};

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
  tv::component::ControlRef control = CreateShippedControl(kVarioportProgId, error);
  if (control && !OpenFlytec(control.get(), port.number, error)) {
    *error = port.where + ": " + *error;
    return {};
  }
  return control;
}

int ListFlights(const SerialPortOption& port) {
  std::string error;
  tv::component::ControlRef control = Connect(port, &error);
  if (!control) return Fail(error);
  std::vector<FlytecFlight> flights;
  const bool listed = ListFlytecFlights(control.get(), &flights, &error);
  CloseFlytec(control.get());
  if (!listed) return Fail(port.where + ": " + error);
  if (flights.empty()) std::fprintf(stderr, "tavrel: the instrument holds no flights\n");
  for (const FlytecFlight& f : flights) std::printf("%s\n", FlightLine(f).c_str());
  return 0;
}

int DownloadFlight(const SerialPortOption& port, int32_t flight, const std::string& out) {
  std::string error;
  tv::component::ControlRef control = Connect(port, &error);
  if (!control) return Fail(error);
  DownloadProgress progress(stderr);
  int32_t fixes = 0;
  const bool downloaded = DownloadFlytecFlight(control.get(), flight, progress, &error) &&
                          StoreFlytecTrack(control.get(), &fixes, &error);
  CloseFlytec(control.get());
  if (!downloaded) return Fail(port.where + ": " + error);
  if (!WriteTrackFile(out, TVTK_KIND_TRACKS, &error)) return Fail(error);
  const std::string which =
      flight < 0 ? std::string("the current flight") : "flight " + std::to_string(flight);
  std::printf("downloaded %d fixes of %s -> %s\n", fixes, which.c_str(), out.c_str());
  return 0;
}

int DownloadWaypoints(const SerialPortOption& port, const std::string& out) {
  std::string error;
  tv::component::ControlRef control = Connect(port, &error);
  if (!control) return Fail(error);
  const bool read = StoreFlytecWaypoints(control.get(), &error);
  CloseFlytec(control.get());
  if (!read) return Fail(port.where + ": " + error);
  if (!WriteTrackFile(out, TVTK_KIND_WAYPOINTS, &error)) return Fail(error);
  std::printf("downloaded %d waypoints -> %s\n", GetWaypointCount_TVTK(), out.c_str());
  return 0;
}

int Upload(const Args& given) {
  if (given.empty() || given[0] != "flytec") return Fail(kUploadUsage);
  Args args(given.begin() + 1, given.end());
  SerialPortOption port;
  std::string error;
  if (!TakeSerialPort(args, &port, &error)) return Fail(error);
  if (args.size() != 1 || args[0].starts_with("--")) return Fail(kUploadUsage);
  const std::string file = args[0];
  if (!IsWaypointFile(file)) return Fail("'" + file + "': give a .pot or .tvk file of waypoints");
  if (!ReadTrackFile(file, &error)) return Fail(error);
  if (GetWaypointCount_TVTK() == 0) return Fail("'" + file + "' holds no waypoints");
  tv::component::ControlRef control = Connect(port, &error);
  if (!control) return Fail(error);
  int32_t sent = 0;
  const bool uploaded = UploadFlytecWaypoints(control.get(), &sent, &error);
  CloseFlytec(control.get());
  if (!uploaded) return Fail(port.where + ": " + error + " (" + std::to_string(sent) + " sent)");
  std::printf("uploaded %d waypoints\n", sent);
  return 0;
}

}  // namespace

int DownloadFlytec(Args args) {
  SerialPortOption port;
  std::string error;
  const bool list = TakeFlag(args, "--list");
  const bool waypoints = TakeFlag(args, "--waypoints");
  const std::string flight = TakeOption(args, "--flight");
  const std::string out = TakeOption(args, "--out");
  if (!TakeSerialPort(args, &port, &error)) return Fail(error);
  if (!args.empty() || list + waypoints + !flight.empty() > 1 || list == !out.empty()) {
    return Fail(kDownloadUsage);
  }
  if (list) return ListFlights(port);
  if (waypoints) {
    if (!IsWaypointFile(out)) return Fail("'" + out + "': waypoints go to a .pot or .tvk file");
    return DownloadWaypoints(port, out);
  }
  long number = -1;
  if (!flight.empty() && !ParseNumber(flight, 0, kMaxFlytecFlight, &number)) {
    return Fail("--flight takes 0 to " + std::to_string(kMaxFlytecFlight));
  }
  if (!IsWritable(out, &error)) return Fail(error);
  return DownloadFlight(port, static_cast<int32_t>(number), out);
}

}  // namespace tavrel

TAVREL_COMMAND(upload, "upload",
               "upload flytec (--port N | --device PATH) WAYPOINTS  sends the waypoints of a "
               ".pot or .tvk file to a Flytec instrument",
               tavrel::Upload);
