// The track file formats tavrel reads and writes, chosen by file extension,
// each reached through Trackvault's exports.
#ifndef TAVREL_TRACKFILES_H
#define TAVREL_TRACKFILES_H

#include <cstdint>
#include <string>
#include <vector>

#include "host/files/flight_point.h"
#include "trackvault/trackvault.h"

namespace tavrel {

// The extensions read (or written), space-separated, for messages.
std::string KnownExtensions(bool reading);

// Empties the store's tracks and waypoints, then reads path into it. On
// failure returns false with a one-line reason in *error.
bool ReadTrackFile(const std::string& path, std::string* error);

// Reads the flight file at path (.tvk, .igc or .pot, as ReadTrackFile does)
// and hands out the points of its track `track` (0: the first), or of that
// track's segment `segment` when it is 1 or more. Every time is UTC whatever
// the machine's zone. On failure returns false with a one-line reason in
// *error. The points of an IGC file carry
// the validity of their fixes.
bool ReadFlight(const std::string& path, int32_t track, int32_t segment,
                std::vector<FlightPoint>* points, std::string* error);

// The points `first` to `last` of the store's track `track`, without those
// the store puts in no segment.
std::vector<FlightPoint> StoredPoints(int32_t track, int32_t first, int32_t last);

// The airspeed limit handed to Trackvault's flight span exports (km/h); the
// exports do not read it.
constexpr double kInAirSpeedKmh = 2.0;

// Take-off and landing of one segment of a stored track, as point indices of
// the track in the store.
struct FlightSpan {
  int32_t takeoff, landing;
};

// The take-off and landing Trackvault finds in segment `segment` (from 1) of
// the store's track `track` (the whole segment when it finds no flight in
// it); false for a segment without points.
bool FlightSpanOf(int32_t track, int32_t segment, FlightSpan* span);

// True when both paths name one existing file (links followed): writing a
// picture there would destroy what the other names.
bool SameFile(const std::string& a, const std::string& b);

// True when path names a format this program writes; else false with a
// one-line reason in *error.
bool IsWritable(const std::string& path, std::string* error);
// Writes one kind of the store's data to path in the format of its
// extension: POT and KML files hold one kind, a native or GPX file holds
// everything and IGC only tracks (another kind fails with a reason in
// *error).
bool WriteTrackFile(const std::string& path, TvtkDataKind kind, std::string* error);

}  // namespace tavrel

#endif
