// The in-air span of a track segment (take-off and landing found from the
// speed between consecutive points), the removal of the standing-still
// points around it, and the extent of all data of the store.
#ifndef TRACKVAULT_SPAN_FLIGHT_SPAN_H
#define TRACKVAULT_SPAN_FLIGHT_SPAN_H

#include <cstdint>

#include "store/track_store.h"

namespace tv {

// Take-off (*from) and landing (*to) point indices of segment s (from 1) of
// track t; the whole segment when no believable flight is found. Returns 1,
// or 0 with both outputs -1 for an invalid track or segment or a segment
// without points. Needs the distances of UpdateDistance.
int32_t InAirFromTo(const TrackStore& store, int32_t t, int32_t s, int32_t* from, int32_t* to);

// The same for the points first..last of track t, a segment's range.
void InAirSpan(const TrackStore& store, int32_t t, int32_t first, int32_t last, int32_t* from,
               int32_t* to);

// Seconds from take-off to landing of segment s of track t; 0 on failure.
int32_t Airtime(const TrackStore& store, int32_t t, int32_t s);

// Drops, in every segment of track t where a flight is found, the points
// more than 10 points before take-off and more than 10 points after landing
// (a segment's last point stays), and every point of segment number 0.
// Distances and directions are left as they were. 0 for an invalid track.
int32_t RemoveStoppingData(TrackStore& store, int32_t t);

// The rectangle (degrees) and altitude range (metres) that show every track
// (routes and waypoints only where tracks give no proper extent), widened
// by a margin; the whole earth and 0 to 9999 m when there is no extent.
struct DataExtent {
  double west, north, east, south;
  double altMax, altMin;
};
DataExtent AutoScaleValue(const TrackStore& store);

}  // namespace tv

#endif
