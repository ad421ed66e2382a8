// tavrel download skytraq: brings a SkyTraq logger's log home through the
// Loggerlink control, created by its ProgID and driven by method names as a
// script host drives it, and writes it as a track file. tavrel download
// flytec is in cmd_flytec.cpp.
#include <cstdio>
#include <iterator>
#include <string>

#include "command.h"
#include "device_command.h"
#include "flytec_commands.h"
#include "host/devices/controls_host.h"
#include "host/devices/download_progress.h"
#include "host/devices/skytraq_session.h"
#include "host/files/store_download.h"
#include "host/files/trackfiles.h"
#include "loggerlink/loggerlink.h"
#include "option_numbers.h"
#include "port_option.h"
#include "trackvault/trackvault.h"

namespace {

constexpr const char* kUsage =
    "usage: tavrel download skytraq (--port N | --device PATH) [--baud RATE] [--by-sector] "
    "[--erase] [--keep-partial] --out FILE";
// The store's name of the downloaded track starts with this; its points are
// counted in this unit.
constexpr const char* kDevice = "SkyTraq";
constexpr const char* kUnit = "points";
constexpr const char* kDeviceUsage =
    "usage: tavrel download (skytraq | flytec) (--port N | --device PATH) ...; "
    "'tavrel download --help' shows both";
// The speeds a download may switch the logger to, bits per second.
constexpr int32_t kLoggerSpeeds[] = LOGGERLINK_DOWNLOAD_BAUDS;

// True only for a rate that appears in kLoggerSpeeds, compared exactly.
bool KnownSpeed(long baud) {
  for (int32_t s : kLoggerSpeeds) {
    if (s == baud) return true;
  }
  return false;
}

// "4800, 9600, ... or 230400".
std::string SpeedList() {
  std::string list;
  const size_t n = std::size(kLoggerSpeeds);
  // With speeds 4800, 9600 and 230400 the separators run "", ", " and " or ", giving "4800, 9600
  // or 230400". A single speed gives just its number.
  for (size_t i = 0; i < n; ++i) {
    list += (i == 0 ? "" : i + 1 == n ? " or " : ", ") + std::to_string(kLoggerSpeeds[i]);
  }
  return list;
}

// The port and speed of the arguments; false with a reason in *error.
bool TakeConnection(tavrel::Args& args, tavrel::SkyTraqRequest* request, std::string* error) {
  // The default is LOGGERLINK_COMMAND_BAUD spelled as text. It must then pass the same range and
  // list checks as a rate the user gives.
  const std::string baud =
      tavrel::TakeOption(args, "--baud", std::to_string(LOGGERLINK_COMMAND_BAUD));
  tavrel::SerialPortOption port;
  if (!tavrel::TakeSerialPort(args, &port, error)) return false;
  request->port = port.number;
  request->where = port.where;
  long value = 0;
  // The rate must parse within 1 to 1000000 and must also be one of kLoggerSpeeds. A number in
  // range but not listed gets the same message.
  if (!tavrel::ParseNumber(baud, 1, 1000000, &value) || !KnownSpeed(value)) {
    // The comma expression sets the message and returns false in one statement.
    return *error = "--baud takes " + SpeedList(), false;
  }
  request->baud = static_cast<int32_t>(value);
  return true;
}

int DownloadSkyTraq(tavrel::Args args) {
  tavrel::SkyTraqRequest request{};
  std::string error;
  // All flags and options are taken before the usage check. Any word still left over is then an
  // unknown or misplaced argument.
  request.bySector = tavrel::TakeFlag(args, "--by-sector");
  const bool erase = tavrel::TakeFlag(args, "--erase");
  const bool keep = tavrel::TakeFlag(args, tavrel::kKeepPartial);
  const std::string out = tavrel::TakeOption(args, "--out");
  if (!TakeConnection(args, &request, &error)) return tavrel::Fail(error);
  if (!args.empty() || out.empty()) return tavrel::Fail(kUsage);
  // The output path is checked before the control is created, so an unwritable file fails without
  // touching the logger.
  if (!tavrel::IsWritable(out, &error)) return tavrel::Fail(error);

  tv::component::ControlRef control = tavrel::CreateShippedControl(LOGGERLINK_PROGID, &error);
  if (!control) return tavrel::Fail(error);
  // Held until the function returns, so it spans both the transfer and a following erase.
  const tavrel::DeviceInterrupts interrupts;
  tavrel::DownloadProgress progress(stderr);
  tavrel::SkyTraqDownload download;
  // On failure the end state picks the outcome. An interruption ends without keeping anything, and
  // a failure that is not a cut has nothing partial. A cut transfer hands the points read so far
  // to FailKeeping along with keep.
  if (!tavrel::DownloadSkyTraq(control.get(), request, progress, stderr, &download, &error)) {
    if (download.end.interrupted) return tavrel::Ended(true, error);
    if (!download.end.cut) {
      return tavrel::Fail(keep ? error + "; nothing was read that could be kept" : error);
    }
    return tavrel::FailKeeping(error, keep, out, kDevice, download.points,
                               download.pointsOfInterest, kUnit, TVTK_KIND_TRACKS);
  }
  // A complete download that holds no points writes no file.
  if (download.points.empty()) return tavrel::Fail("the logger's log holds no points");
  // The points go into the store first, and WriteTrackFile then writes that store. The two calls
  // must run in this order.
  if (!tavrel::StoreDownload(kDevice, download.points, download.pointsOfInterest, kUnit, &error) ||
      !tavrel::WriteTrackFile(out, TVTK_KIND_TRACKS, &error)) {
    return tavrel::Fail(error);
  }
  const std::string note = tavrel::SectorNote(request, download);
  if (!note.empty()) std::fprintf(stderr, "tavrel: %s\n", note.c_str());
  std::printf("downloaded %zu points, %zu points of interest -> %s\n", download.points.size(),
              download.pointsOfInterest.size(), out.c_str());
  // Erasing runs only after the file is written. A failed erase therefore still leaves the log
  // saved, and its message names the file.
  if (erase && !tavrel::EraseSkyTraqLog(control.get(), request, &error)) {
    return tavrel::Fail(error + " (" + out + " was written)");
  }
  if (erase) std::printf("erased the logger's log\n");
  return 0;
}

int Download(const tavrel::Args& given) {
  // The first word names the device; the rest of the words go to that device's download.
  if (given.empty()) return tavrel::Fail(kDeviceUsage);
  const tavrel::Args args(given.begin() + 1, given.end());
  if (given[0] == "skytraq") return DownloadSkyTraq(args);
  if (given[0] == "flytec") return tavrel::DownloadFlytec(args);
  return tavrel::Fail(kDeviceUsage);
}

}  // namespace

TAVREL_COMMAND(
    download, "download",
    "download skytraq (--port N | --device PATH) [--baud RATE] [--by-sector] [--erase] "
    "[--keep-partial] --out FILE  brings a SkyTraq logger's log home as a .tvk .igc "
    ".pot .kml or .gpx "
    "file\n"
    "  download flytec (--port N | --device PATH) (--list | [--flight N] [--keep-partial] "
    "--out FILE | "
    "--waypoints [--keep-partial] --out FILE)  lists a Flytec instrument's flights, brings one (or "
    "the "
    "current one) home as such a file, or its waypoints as a .pot or .tvk file",
    Download);
