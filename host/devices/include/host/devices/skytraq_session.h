// A SkyTraq download driven through the Loggerlink control's dispatch
// interface as a script host drives it. It hands back plain points and
// points of interest with what was read and what was left out; storing and
// writing them is host/files' part.
#ifndef TAVREL_SKYTRAQ_SESSION_H
#define TAVREL_SKYTRAQ_SESSION_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "component/component.h"
#include "host/devices/control_call.h"
#include "host/devices/download_progress.h"
#include "host/files/flight_point.h"
#include "host/files/store_download.h"

namespace tavrel {

struct SkyTraqRequest {
  int16_t port;       // port number the control opens
  int32_t baud;       // download speed, bits per second
  bool bySector;      // sector by sector instead of one transfer
  std::string where;  // "port N" or the device path the user gave, for messages
};

// What a download brought home and what it left out.
struct SkyTraqDownload {
  std::vector<FlightPoint> points;
  std::vector<WaypointRecord> pointsOfInterest;  // named by their UTC time
  int32_t logSectors = 0;                        // sectors the log status reports in use
  int32_t sectorsAsked = 0;                      // sectors the download asked for
  int32_t sectorsWhole = 0;                      // sectors read whole
  // Cut: the logger stopped inside a sector, `points` hold what was read
  // before. Interrupted: the logger was then asked back to its command
  // speed.
  TransferEnd end;
};

// Opens the port, identifies the logger (when it does not answer at the
// command speed, asks it back there with ResetBaudrate once, saying so on
// `notes`, and identifies again), downloads its log and reads the points,
// reporting Receiving to `progress`; the port is closed again in every case.
// False with a one-line reason naming the failure (no answer, NAK, checksum,
// silence, the sector that was cut) in *error.
bool DownloadSkyTraq(TvControl* control, const SkyTraqRequest& request, DownloadProgress& progress,
                     std::FILE* notes, SkyTraqDownload* download, std::string* error);

// The note a sector-by-sector download of a log past the addressable
// sectors gets (it read only those), pointing to the one-transfer download;
// "" for any other download.
std::string SectorNote(const SkyTraqRequest& request, const SkyTraqDownload& download);

// Opens the port again and erases the logger's log.
bool EraseSkyTraqLog(TvControl* control, const SkyTraqRequest& request, std::string* error);

}  // namespace tavrel

#endif
