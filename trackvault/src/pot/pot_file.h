// POT files of the store: track points, waypoints or routes, one kind per
// read or write. A written file starts with a datum line.
#ifndef TRACKVAULT_POT_POT_FILE_H
#define TRACKVAULT_POT_POT_FILE_H

#include <cstdint>

#include "store/track_store.h"

namespace tv {

// The datum a written file names in its first line (never read back).
struct PotDatum {
  const char* name = "";                // datum name
  const char* ellipsoid = "";           // ellipsoid name
  double dA = 0.0;                      // semi-major axis difference, metres
  double dF = 0.0;                      // flattening difference
  double dX = 0.0, dY = 0.0, dZ = 0.0;  // centre shifts, metres (written as integers)
};

// Reads the records of `kind` (TVTK_KIND_TRACKS: track points into a new
// "POT TRACK"; TVTK_KIND_WAYPOINTS: waypoints replacing the store's;
// TVTK_KIND_ROUTES: route points into new routes). Returns 1, or 0 when the
// file cannot be opened or holds no line feed.
int32_t ReadPotFile(TrackStore& store, const char* path, int32_t kind);

// Writes the datum line and the records of `kind` (any other kind: the
// datum line only). Returns 1, or 0 when the file cannot be written.
int32_t WritePotFile(const TrackStore& store, const char* path, int32_t kind,
                     const PotDatum& datum);

}  // namespace tv

#endif
