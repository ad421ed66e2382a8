// A SkyTraq download driven through the Loggerlink control's dispatch
// interface as a script host drives it, and the track and waypoints the
// host builds in Trackvault from the downloaded points.
#ifndef TAVREL_SKYTRAQ_SESSION_H
#define TAVREL_SKYTRAQ_SESSION_H

#include <cstdint>
#include <string>

#include "component/component.h"
#include "host/devices/download_progress.h"

namespace tavrel {

struct SkyTraqRequest {
  int16_t port;       // port number the control opens
  int32_t baud;       // download speed, bits per second
  bool bySector;      // sector by sector instead of one transfer
  std::string where;  // "port N" or the device path the user gave, for messages
};

struct SkyTraqOutcome {
  int32_t points = 0;       // points downloaded
  int32_t logSectors = 0;   // sectors the log status reports in use
  int32_t sectorsRead = 0;  // sectors the download read
};

// The sectors a sector request can name (its number is one byte).
inline constexpr int32_t kAddressableSectors = 256;

// Opens the port, identifies the logger and downloads its log, reporting
// Receiving to `progress`; the port is closed again in every case. False
// with a one-line reason naming the failure (no answer, NAK, checksum,
// silence) in *error.
bool DownloadSkyTraq(TvControl* control, const SkyTraqRequest& request, DownloadProgress& progress,
                     SkyTraqOutcome* outcome, std::string* error);

// The note a sector-by-sector download of a log past the addressable
// sectors gets (it read only those), pointing to the one-transfer download;
// "" for any other download.
std::string SectorNote(const SkyTraqRequest& request, const SkyTraqOutcome& outcome);

// Empties the store and builds one track of the control's points (named
// by the date of its first point) and a waypoint per point of interest,
// named by its time text; times in UTC.
bool StoreDownload(TvControl* control, std::string* error);

// Opens the port again and erases the logger's log.
bool EraseSkyTraqLog(TvControl* control, const SkyTraqRequest& request, std::string* error);

}  // namespace tavrel

#endif
