// tavrel download skytraq: brings a SkyTraq logger's log home through the
// Loggerlink control, created by its ProgID and driven by method names as a
// script host drives it, and writes it as a track file. tavrel download
// flytec is in cmd_flytec.cpp.
#include <cstdio>
#include <string>

#include "command.h"
#include "flytec_commands.h"
#include "host/devices/controls_host.h"
#include "host/devices/download_progress.h"
#include "host/devices/skytraq_session.h"
#include "host/files/trackfiles.h"
#include "option_numbers.h"
#include "port_option.h"
#include "trackvault/trackvault.h"

namespace {

constexpr const char* kUsage =
    "usage: tavrel download skytraq (--port N | --device PATH) [--baud RATE] [--by-sector] "
    "[--erase] --out FILE";
constexpr const char* kDeviceUsage =
    "usage: tavrel download (skytraq | flytec) (--port N | --device PATH) ...; "
    "'tavrel download --help' shows both";
constexpr const char* kLoggerlinkProgId = "LOGGERLINK.LoggerlinkCtrl.1";
constexpr int32_t kDefaultBaud = 38400;
// The speeds the logger can be told to use, bits per second.
constexpr int32_t kLoggerSpeeds[] = {4800, 9600, 19200, 38400, 57600, 115200, 230400};

bool KnownSpeed(long baud) {
  for (int32_t s : kLoggerSpeeds) {
    if (s == baud) return true;
  }
  return false;
}

// The port and speed of the arguments; false with a reason in *error.
bool TakeConnection(tavrel::Args& args, tavrel::SkyTraqRequest* request, std::string* error) {
  const std::string baud = tavrel::TakeOption(args, "--baud", std::to_string(kDefaultBaud));
  tavrel::SerialPortOption port;
  if (!tavrel::TakeSerialPort(args, &port, error)) return false;
  request->port = port.number;
  request->where = port.where;
  long value = 0;
  if (!tavrel::ParseNumber(baud, 1, 1000000, &value) || !KnownSpeed(value)) {
    return *error = "--baud takes 4800, 9600, 19200, 38400, 57600, 115200 or 230400", false;
  }
  request->baud = static_cast<int32_t>(value);
  return true;
}

int DownloadSkyTraq(tavrel::Args args) {
  tavrel::SkyTraqRequest request{};
  std::string error;
  request.bySector = tavrel::TakeFlag(args, "--by-sector");
  const bool erase = tavrel::TakeFlag(args, "--erase");
  const std::string out = tavrel::TakeOption(args, "--out");
  if (!TakeConnection(args, &request, &error)) return tavrel::Fail(error);
  if (!args.empty() || out.empty()) return tavrel::Fail(kUsage);
  if (!tavrel::IsWritable(out, &error)) return tavrel::Fail(error);

  tv::component::ControlRef control = tavrel::CreateShippedControl(kLoggerlinkProgId, &error);
  if (!control) return tavrel::Fail(error);
  tavrel::DownloadProgress progress(stderr);
  tavrel::SkyTraqOutcome outcome;
  if (!tavrel::DownloadSkyTraq(control.get(), request, progress, &outcome, &error) ||
      !tavrel::StoreDownload(control.get(), &error) ||
      !tavrel::WriteTrackFile(out, TVTK_KIND_TRACKS, &error)) {
    return tavrel::Fail(error);
  }
  const std::string note = tavrel::SectorNote(request, outcome);
  if (!note.empty()) std::fprintf(stderr, "tavrel: %s\n", note.c_str());
  std::printf("downloaded %d points, %d points of interest -> %s\n", outcome.points,
              GetWaypointCount_TVTK(), out.c_str());
  if (erase && !tavrel::EraseSkyTraqLog(control.get(), request, &error)) {
    return tavrel::Fail(error + " (" + out + " was written)");
  }
  if (erase) std::printf("erased the logger's log\n");
  return 0;
}

int Download(const tavrel::Args& given) {
  if (given.empty()) return tavrel::Fail(kDeviceUsage);
  const tavrel::Args args(given.begin() + 1, given.end());
  if (given[0] == "skytraq") return DownloadSkyTraq(args);
  if (given[0] == "flytec") return tavrel::DownloadFlytec(args);
  return tavrel::Fail(kDeviceUsage);
}

}  // namespace

TAVREL_COMMAND(download, "download",
               "download skytraq (--port N | --device PATH) [--baud RATE] [--by-sector] [--erase] "
               "--out FILE  brings a SkyTraq logger's log home as a .tvk .igc .pot .kml or .gpx "
               "file\n"
               "  download flytec (--port N | --device PATH) (--list | [--flight N] --out FILE | "
               "--waypoints --out FILE)  lists a Flytec instrument's flights, brings one (or the "
               "current one) home as such a file, or its waypoints as a .pot or .tvk file",
               Download);
