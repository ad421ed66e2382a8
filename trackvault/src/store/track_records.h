// The records of the track store. Each has exactly its layout in the native
// track file, so that a whole track, waypoint list or route can be read and
// written as one block.
#ifndef TRACKVAULT_STORE_TRACK_RECORDS_H
#define TRACKVAULT_STORE_TRACK_RECORDS_H

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tv {

// Sizes of the text fields (bytes, NUL included, zero-filled).
constexpr int32_t kNameSize = 24;
constexpr int32_t kCommentSize = 64;

#pragma pack(push, 1)
// One track point (44 bytes).
struct TrackData {
  double latitude;    // degrees, north positive
  double longitude;   // degrees, east positive
  uint32_t time;      // Garmin UTC seconds
  int16_t segment;    // 1-based segment number; 0 for a fresh point
  int16_t direction;  // whole degrees 0..359, bearing of the leg into this point
  float altitude;     // metres
  double distance;    // metres along the track from its first point
  uint32_t reserved[2];
};
static_assert(sizeof(TrackData) == 44, "TrackData is the 44-byte point record of the file");
static_assert(offsetof(TrackData, time) == 16 && offsetof(TrackData, segment) == 20 &&
              offsetof(TrackData, altitude) == 24 && offsetof(TrackData, distance) == 28);

// One waypoint (120 bytes); a route point has the same layout.
struct Waypoint {
  double latitude;   // degrees
  double longitude;  // degrees
  float altitude;    // metres
  uint16_t radius;
  uint16_t reserved;
  float dst;
  uint16_t symbol;
  uint16_t display;
  char id[kNameSize];
  char comment[kCommentSize];
};
static_assert(sizeof(Waypoint) == 120, "Waypoint is the 120-byte record of the file");
static_assert(offsetof(Waypoint, dst) == 24 && offsetof(Waypoint, id) == 32 &&
              offsetof(Waypoint, comment) == 56);
#pragma pack(pop)

using RouteData = Waypoint;

// A track: name, counts and its owned points. The point array may hold more
// entries than pointCount after a segment was deleted or a reader kept fewer
// points than it made room for.
struct Track {
  char name[kNameSize] = {};
  int32_t pointCount = 0;
  int32_t segmentCount = 0;
  std::unique_ptr<TrackData[]> points;  // null until points are allocated
};

// A route: name and its owned points.
struct Route {
  int32_t pointCount = 0;
  char name[kCommentSize] = {};
  std::unique_ptr<RouteData[]> points;
};

// Search state of the time look-up of one track.
struct TrackTimeHint {
  int32_t time = 0;   // last query, Unix UTC seconds
  int32_t index = 0;  // last result, point index
};

}  // namespace tv

#endif
