// tavrel download skytraq: brings a SkyTraq logger's log home through the
// Loggerlink control, created by its ProgID and driven by method names as a
// script host drives it, and writes it as a track file.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "command.h"
#include "controls_host.h"
#include "download_progress.h"
#include "skytraq_session.h"
#include "trackfiles.h"
#include "trackvault/trackvault.h"
#include "tv/platform.h"

namespace {

constexpr const char* kUsage =
    "usage: tavrel download skytraq (--port N | --device PATH) [--baud RATE] [--by-sector] "
    "[--erase] --out FILE";
constexpr const char* kLoggerlinkProgId = "LOGGERLINK.LoggerlinkCtrl.1";
// The port number a --device path is opened as.
constexpr int16_t kDevicePort = 1;
constexpr int32_t kDefaultBaud = 38400;
// The speeds the logger can be told to use, bits per second.
constexpr int32_t kLoggerSpeeds[] = {4800, 9600, 19200, 38400, 57600, 115200, 230400};

bool ParseNumber(const std::string& text, long min, long max, long* value) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || v < min || v > max) return false;
  *value = v;
  return true;
}

bool KnownSpeed(long baud) {
  for (int32_t s : kLoggerSpeeds) {
    if (s == baud) return true;
  }
  return false;
}

// The port and speed of the arguments; false with a reason in *error.
bool TakeConnection(tavrel::Args& args, tavrel::SkyTraqRequest* request, std::string* error) {
  const std::string port = tavrel::TakeOption(args, "--port");
  const std::string device = tavrel::TakeOption(args, "--device");
  const std::string baud = tavrel::TakeOption(args, "--baud", std::to_string(kDefaultBaud));
  if (port.empty() == device.empty())
    return *error = "give one of --port N and --device PATH", false;
  long value = 0;
  if (!port.empty()) {
    if (!ParseNumber(port, 1, 32767, &value)) return *error = "--port takes 1 to 32767", false;
    request->port = static_cast<int16_t>(value);
  } else {
    if (!PlatformSetSerialDevice(kDevicePort, device.c_str())) {
      return *error = "cannot use the device '" + device + "'", false;
    }
    request->port = kDevicePort;
  }
  if (!ParseNumber(baud, 1, 1000000, &value) || !KnownSpeed(value)) {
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
  if (erase && !tavrel::EraseSkyTraqLog(control.get(), request.port, &error)) {
    return tavrel::Fail(error + " (" + out + " was written)");
  }
  if (erase) std::printf("erased the logger's log\n");
  return 0;
}

int Download(const tavrel::Args& given) {
  if (given.empty() || given[0] != "skytraq") return tavrel::Fail(kUsage);
  return DownloadSkyTraq(tavrel::Args(given.begin() + 1, given.end()));
}

}  // namespace

TAVREL_COMMAND(download, "download",
               "download skytraq (--port N | --device PATH) [--baud RATE] [--by-sector] [--erase] "
               "--out FILE  brings a SkyTraq logger's log home as a .tvk .igc .pot .kml or .gpx "
               "file",
               Download);
