#include "host/devices/skytraq_session.h"

#include <algorithm>

#include "component/host.h"
#include "host/devices/control_call.h"
#include "host/files/store_text.h"
#include "loggerlink/loggerlink.h"
#include "tv/platform.h"

namespace tavrel {
namespace {

using tv::component::Variant;

constexpr size_t kWeekdayPrefix = 4;  // "Sat " of an asctime text

std::string Failure(const char* what, int32_t code) {
  switch (code) {
    case LOGGERLINK_NAK:
      return std::string(what) + ": the logger refused it (NAK)";
    case LOGGERLINK_NO_REPLY:
      return std::string(what) + ": no valid answer from the logger";
    case LOGGERLINK_NO_FRAME:
      return std::string(what) + ": no answer from the logger";
    default:
      return std::string(what) + ": result " + std::to_string(code);
  }
}

bool Open(TvControl* c, const SkyTraqRequest& request, int32_t baud, std::string* error) {
  Variant opened;
  if (!CallMethod(c, "OpenPort", {Variant(request.port).value(), Variant(baud).value()}, &opened,
                  error)) {
    return false;
  }
  if (!opened.AsBool()) return *error = request.where + ": cannot open the serial port", false;
  return true;
}

// Asks a logger at an unknown speed back to the command speed; the port
// must be closed, as ResetBaudrate opens it itself.
bool ResetBaudrate(TvControl* c, const SkyTraqRequest& request) {
  Variant answered;
  std::string ignored;
  return CallMethod(c, "ResetBaudrate", {Variant(request.port).value()}, &answered, &ignored) &&
         answered.AsBool();
}

// Opens the port and asks the logger to identify itself; *id gets its
// answer. The port stays open only when the logger answered as one.
bool OpenAndIdentify(TvControl* c, const SkyTraqRequest& request, int32_t* id, std::string* error) {
  if (!Open(c, request, request.baud, error)) return false;
  bool ok = false;
  *id = CallLong(c, "GetDeviceID", error, &ok);
  if (!ok || *id != LOGGERLINK_DEVICE_ID) ClosePort(c);
  return ok;
}

// Opens the port and identifies the logger; a logger that does not answer
// at the command speed may have been left at another by a download that
// was cut off, so it is asked back once and identified again.
bool Connect(TvControl* c, const SkyTraqRequest& request, std::FILE* notes, std::string* error) {
  int32_t id = 0;
  if (!OpenAndIdentify(c, request, &id, error)) return false;
  if (id == LOGGERLINK_DEVICE_ID) return true;
  if (PlatformCancelRequested()) return *error = "interrupted", false;
  if (id != LOGGERLINK_NO_FRAME && id != LOGGERLINK_NO_REPLY) {
    return *error = Failure("identify failed", id), false;  // it answered, and refused
  }
  std::fprintf(notes,
               "tavrel: no answer from the logger at %d baud; asking it back to that speed "
               "(ResetBaudrate) and trying again\n",
               LOGGERLINK_COMMAND_BAUD);
  ResetBaudrate(c, request);
  if (!OpenAndIdentify(c, request, &id, error)) return false;
  if (id == LOGGERLINK_DEVICE_ID) return true;
  *error = Failure("identify failed", id) + " (the logger may be at another speed)";
  return false;
}

// Why a one-transfer download returned no frame. The control's account
// says that no sector came whole; the bytes its Receiving events counted
// tell a damaged transfer from a logger that fell silent.
std::string OneTransferFailure(const DownloadProgress& p, int32_t baud) {
  const long long bytes = 1LL * LOGGERLINK_PROGRESS_UNIT * p.received(),
                  total = 1LL * LOGGERLINK_PROGRESS_UNIT * p.total();
  if (p.events() > 0 && p.received() >= p.total()) {
    return "download failed: the log checksum does not match (the transfer was damaged)";
  }
  if (p.events() > 0) {
    return "download failed: the logger fell silent after " + std::to_string(bytes) + " of " +
           std::to_string(total) + " bytes";
  }
  if (baud != LOGGERLINK_COMMAND_BAUD) {
    return "download failed: no answer from the logger at " + std::to_string(baud) + " baud";
  }
  return "download failed: no answer from the logger";
}

// The points of interest, each at its point and named by its UTC time: the
// asctime text whole as the comment, and without its weekday as the id when
// the whole text is longer than the store keeps.
bool ReadPointsOfInterest(TvControl* c, const std::vector<FlightPoint>& points,
                          std::vector<WaypointRecord>* out, std::string* error) {
  bool ok = false;
  const int32_t count = CallLong(c, "getPoiCount", error, &ok);
  if (!ok) return false;
  out->clear();
  for (int32_t pno = 0; pno < count; ++pno) {
    Variant index, name;
    if (!CallMethod(c, "getPoiDataNumber", {Variant(pno).value()}, &index, error) ||
        !CallMethod(c, "getPoiNameStr", {Variant(pno).value()}, &name, error)) {
      return false;
    }
    std::string text = name.AsText();
    if (!text.empty() && text.back() == '\n') text.pop_back();
    WaypointRecord w;
    w.id = text.size() > kNameBytes ? text.substr(std::min(kWeekdayPrefix, text.size())) : text;
    w.comment = text;
    const auto at = static_cast<size_t>(index.AsLong());
    if (index.AsLong() >= 0 && at < points.size()) {
      w.lat = points[at].lat;
      w.lon = points[at].lon;
      w.alt = points[at].alt;
    }
    out->push_back(std::move(w));
  }
  return true;
}

// After a download call: the sectors it asked for and read whole, from the
// control's own account.
bool ReadSectors(TvControl* c, SkyTraqDownload* d, std::string* error) {
  bool ok = false;
  d->sectorsAsked = CallLong(c, "getSectorsAsked", error, &ok);
  if (ok) d->sectorsWhole = CallLong(c, "getSectorsWhole", error, &ok);
  return ok;
}

bool Transfer(TvControl* c, const SkyTraqRequest& request, const DownloadProgress& progress,
              SkyTraqDownload* d, std::string* error) {
  bool ok = false;
  const int32_t approximate = CallLong(c, "readApproximateTrackCount", error, &ok);
  if (!ok) return false;
  if (approximate < 0) return *error = Failure("log status failed", approximate), false;
  d->logSectors = approximate / LOGGERLINK_POINTS_PER_SECTOR;

  const int32_t result =
      CallLong(c, request.bySector ? "downloadSectorBySector" : "download", error, &ok);
  if (!ok || !ReadSectors(c, d, error)) return false;
  if (result == LOGGERLINK_NO_FRAME && !request.bySector) {
    return *error = OneTransferFailure(progress, request.baud), false;
  }
  if (result < 0) return *error = Failure("download failed", result), false;
  // The points of a download that failed are the last good download's.
  if (!ControlPoints(c, &d->points, error) ||
      !ReadPointsOfInterest(c, d->points, &d->pointsOfInterest, error)) {
    return false;
  }
  // A sector request names its sector in one byte: the sectors past those
  // are left out by design, and SectorNote says so.
  const int32_t reachable = request.bySector
                                ? std::min<int32_t>(d->sectorsAsked, LOGGERLINK_ADDRESSABLE_SECTORS)
                                : d->sectorsAsked;
  if (d->sectorsWhole < reachable) {
    d->end.cut = !d->points.empty();
    *error = "download failed: the logger stopped after " + std::to_string(d->sectorsWhole) +
             " of " + std::to_string(reachable) + " sectors: sector " +
             std::to_string(d->sectorsWhole + 1) + " did not come whole, " +
             std::to_string(d->points.size()) + " points were read";
    return false;
  }
  return true;
}

void OnReceiving(void* user, int32_t, const TvVariant* args, int32_t argCount) {
  if (argCount == 2) static_cast<DownloadProgress*>(user)->Update(args[0].lVal, args[1].lVal);
}

}  // namespace

bool DownloadSkyTraq(TvControl* c, const SkyTraqRequest& request, DownloadProgress& progress,
                     std::FILE* notes, SkyTraqDownload* d, std::string* error) {
  *d = SkyTraqDownload{};
  uint32_t cookie = 0;
  if (ControlAdvise(c, OnReceiving, &progress, &cookie) != TV_S_OK) {
    *error = std::string("the control takes no event sink: ") + ComponentLastError();
    return false;
  }
  bool ok = Connect(c, request, notes, error);
  if (ok) {
    ok = Transfer(c, request, progress, d, error);
    progress.Finish();
    ClosePort(c);
  }
  ControlUnadvise(c, cookie);
  if (PlatformCancelRequested()) {
    // The download may have left the logger at its download speed: it is
    // asked back to the command speed while the link still answers.
    d->end.interrupted = true;
    PlatformClearCancel();
    if (request.baud != LOGGERLINK_COMMAND_BAUD) ResetBaudrate(c, request);
    *error = "interrupted";
    return false;
  }
  return ok;
}

std::string SectorNote(const SkyTraqRequest& request, const SkyTraqDownload& d) {
  if (!request.bySector || d.sectorsWhole != LOGGERLINK_ADDRESSABLE_SECTORS ||
      d.logSectors <= LOGGERLINK_ADDRESSABLE_SECTORS) {
    return "";
  }
  return "note: read only the first " + std::to_string(LOGGERLINK_ADDRESSABLE_SECTORS) +
         " of the log's " + std::to_string(d.logSectors) +
         " sectors: a sector request names its sector in one byte; the one-transfer download "
         "(without --by-sector) reads them all";
}

bool EraseSkyTraqLog(TvControl* c, const SkyTraqRequest& request, std::string* error) {
  if (!Open(c, request, LOGGERLINK_COMMAND_BAUD, error)) return false;
  bool ok = false;
  const int32_t erased = CallLong(c, "eraseTrackData", error, &ok);
  ClosePort(c);
  if (ok && erased != 0) *error = Failure("erasing the log failed", erased);
  return ok && erased == 0;
}

}  // namespace tavrel
