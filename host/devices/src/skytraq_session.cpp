#include "host/devices/skytraq_session.h"

#include <algorithm>
#include <vector>

#include "component/host.h"
#include "host/devices/control_call.h"
#include "trackvault/trackvault.h"

namespace tavrel {
namespace {

using tv::component::Variant;

// The speed the logger is addressed at outside a download, bits per second.
constexpr int32_t kCommandBaud = 38400;
// GetDeviceID's answer from a logger.
constexpr int32_t kLoggerId = 128;
// Room of one point in the progress units: a sector holds at most 512.
constexpr int32_t kPointsPerSector = 512;
// Result codes of the control's logger methods.
constexpr int32_t kNoFrame = -1, kNak = -2, kNoReply = -3;
// Waypoint texts kept by the store: id and comment, bytes.
constexpr size_t kWaypointIdBytes = 22;
constexpr size_t kWeekdayPrefix = 4;  // "Sat " of an asctime text

std::string Failure(const char* what, int32_t code) {
  switch (code) {
    case kNak:
      return std::string(what) + ": the logger refused it (NAK)";
    case kNoReply:
      return std::string(what) + ": no valid answer from the logger";
    case kNoFrame:
      return std::string(what) + ": no answer from the logger";
    default:
      return std::string(what) + ": result " + std::to_string(code);
  }
}

// Why a one-transfer download returned -1, from the Receiving events seen.
std::string OneTransferFailure(const DownloadProgress& p, int32_t baud) {
  const long long bytes = 8LL * p.received(), total = 8LL * p.total();
  if (p.events() > 0 && p.received() >= p.total()) {
    return "download failed: the log checksum does not match (the transfer was damaged)";
  }
  if (p.events() > 0) {
    return "download failed: the logger fell silent after " + std::to_string(bytes) + " of " +
           std::to_string(total) + " bytes";
  }
  if (baud != kCommandBaud) {
    return "download failed: no answer from the logger at " + std::to_string(baud) + " baud";
  }
  return "download failed: no answer from the logger";
}

bool Transfer(TvControl* c, const SkyTraqRequest& request, DownloadProgress& progress,
              SkyTraqOutcome* outcome, std::string* error) {
  bool ok = false;
  const int32_t id = CallLong(c, "GetDeviceID", error, &ok);
  if (!ok) return false;
  if (id != kLoggerId) return *error = Failure("identify failed", id), false;
  const int32_t approximate = CallLong(c, "readApproximateTrackCount", error, &ok);
  if (!ok) return false;
  if (approximate < 0) return *error = Failure("log status failed", approximate), false;
  outcome->logSectors = approximate / kPointsPerSector;

  const int32_t result =
      CallLong(c, request.bySector ? "downloadSectorBySector" : "download", error, &ok);
  progress.Finish();
  if (!ok) return false;
  if (result == kNoFrame && !request.bySector) {
    *error = OneTransferFailure(progress, request.baud);
    return false;
  }
  if (result < 0) return *error = Failure("download failed", result), false;
  // Sectors the download meant to read, and those it got.
  const int32_t expected = progress.events() > 0
                               ? progress.total() / kPointsPerSector
                               : std::min(outcome->logSectors, kAddressableSectors);
  outcome->sectorsRead = progress.received() / kPointsPerSector;
  if (request.bySector && outcome->sectorsRead < expected) {
    *error = "download failed: the logger stopped answering after sector " +
             std::to_string(outcome->sectorsRead) + " of " + std::to_string(expected);
    return false;
  }
  outcome->points = result;
  return true;
}

void OnReceiving(void* user, int32_t, const TvVariant* args, int32_t argCount) {
  if (argCount == 2) static_cast<DownloadProgress*>(user)->Update(args[0].lVal, args[1].lVal);
}

bool StoreWaypoints(TvControl* c, std::string* error) {
  bool ok = false;
  const int32_t count = CallLong(c, "getPoiCount", error, &ok);
  if (!ok) return false;
  if (count <= 0) return true;
  AddWaypointBuffer_TVTK(count);
  for (int32_t pno = 0; pno < count; ++pno) {
    Variant index, name;
    if (!CallMethod(c, "getPoiDataNumber", {Variant(pno).value()}, &index, error)) return false;
    if (!CallMethod(c, "getPoiNameStr", {Variant(pno).value()}, &name, error)) return false;
    ControlPoint p;
    if (!ControlPointAt(c, index.AsLong(), &p, error)) return false;
    // "Sat Aug 21 23:59:47 1999\n": the whole text as the comment, and
    // without its weekday (so that it fits) as the waypoint's name.
    std::string text = name.AsText();
    if (!text.empty() && text.back() == '\n') text.pop_back();
    const std::string id = (text.size() > kWaypointIdBytes ? text.substr(kWeekdayPrefix) : text)
                               .substr(0, kWaypointIdBytes);
    SetWaypointData_TVTK(pno, id.c_str(), text.c_str(), p.lat, p.lon, p.alt, 0, 0, 0, 0);
  }
  return true;
}

}  // namespace

bool DownloadSkyTraq(TvControl* c, const SkyTraqRequest& request, DownloadProgress& progress,
                     SkyTraqOutcome* outcome, std::string* error) {
  uint32_t cookie = 0;
  if (ControlAdvise(c, OnReceiving, &progress, &cookie) != TV_S_OK) {
    *error = std::string("the control takes no event sink: ") + ComponentLastError();
    return false;
  }
  Variant opened;
  bool ok =
      CallMethod(c, "OpenPort", {Variant(request.port).value(), Variant(request.baud).value()},
                 &opened, error);
  if (ok && !opened.AsBool()) {
    *error = request.where + ": cannot open the serial port";
    ok = false;
  }
  if (ok) {
    ok = Transfer(c, request, progress, outcome, error);
    std::string ignored;
    CallMethod(c, "ClosePort", {}, nullptr, &ignored);
  }
  ControlUnadvise(c, cookie);
  return ok;
}

std::string SectorNote(const SkyTraqRequest& request, const SkyTraqOutcome& outcome) {
  if (!request.bySector || outcome.sectorsRead != kAddressableSectors ||
      outcome.logSectors <= kAddressableSectors) {
    return "";
  }
  return "note: read only the first " + std::to_string(kAddressableSectors) + " of the log's " +
         std::to_string(outcome.logSectors) +
         " sectors: a sector request names its sector in one byte; the one-transfer download "
         "(without --by-sector) reads them all";
}

bool StoreDownload(TvControl* c, std::string* error) {
  int32_t count = 0;
  return StoreControlTrack(c, "SkyTraq", "the logger's log holds no points", "points", &count,
                           error) &&
         StoreWaypoints(c, error);
}

bool EraseSkyTraqLog(TvControl* c, const SkyTraqRequest& request, std::string* error) {
  Variant opened;
  if (!CallMethod(c, "OpenPort", {Variant(request.port).value(), Variant(kCommandBaud).value()},
                  &opened, error)) {
    return false;
  }
  if (!opened.AsBool()) return *error = request.where + ": cannot open the serial port", false;
  bool ok = false;
  const int32_t erased = CallLong(c, "eraseTrackData", error, &ok);
  std::string ignored;
  CallMethod(c, "ClosePort", {}, nullptr, &ignored);
  if (ok && erased != 0) *error = Failure("erasing the log failed", erased);
  return ok && erased == 0;
}

}  // namespace tavrel
