// The KML 2.2 export of the store: tracks and routes as coloured line
// placemarks, waypoints as point placemarks, built from fixed line templates.
#ifndef TRACKVAULT_KML_KML_WRITER_H
#define TRACKVAULT_KML_KML_WRITER_H

#include <cstdint>

#include "store/track_store.h"

namespace tv {

// Writes the tracks (TVTK_KIND_TRACKS), waypoints (TVTK_KIND_WAYPOINTS) or
// routes (TVTK_KIND_ROUTES) of the store to path. Returns 1 when the file was written; 0 when it
// could not be created or written, or for another kind (an existing file is then left alone).
int32_t WriteKmlFile(const TrackStore& store, const char* path, int32_t kind);

// Longest coordinate line of a point, CR LF included.
constexpr size_t kKmlCoordinateLineMax = 3 * 352 + 32;
// Writes "          %.9f,%.9f,%f" CR LF of longitude, latitude and
// altitude (a negative altitude as 0) into out; returns the bytes written.
size_t FormatKmlCoordinateLine(char* out, double lon, double lat, double alt);

}  // namespace tv

#endif
