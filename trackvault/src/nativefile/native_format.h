// Byte layout of the native track file ("TAVREL"): a 108-byte header with the
// offsets of three sections (tracks, waypoints, routes) of fixed-size
// records. Version 8 is written; versions 0 and 2 to 7 are read too.
#ifndef TRACKVAULT_NATIVEFILE_NATIVE_FORMAT_H
#define TRACKVAULT_NATIVEFILE_NATIVE_FORMAT_H

#include <bit>
#include <cstddef>
#include <cstdint>

#include "store/track_records.h"
#include "trackvault/native_layout.h"

namespace tv::native {

static_assert(std::endian::native == std::endian::little,
              "records are read and written as they lie in memory: little-endian only");

constexpr char kMagic[] = TVTK_FILE_MAGIC;
constexpr size_t kMagicLength = sizeof kMagic - 1;
constexpr int32_t kVersionWritten = TVTK_FILE_VERSION;

// The header and route header as published to hosts.
using TrackFileHeader = TvtkFileHeader;
using TrackFileRouteHeader = TvtkFileRouteHeader;
// The store keeps waypoints and route points as the file lays them out.
static_assert(sizeof(Waypoint) == sizeof(TvtkFileWaypoint) &&
              offsetof(Waypoint, dst) == offsetof(TvtkFileWaypoint, dst) &&
              offsetof(Waypoint, id) == offsetof(TvtkFileWaypoint, id) &&
              offsetof(Waypoint, comment) == offsetof(TvtkFileWaypoint, comment));
static_assert(kNameSize == TVTK_FILE_ID_SIZE && kCommentSize == TVTK_FILE_COMMENT_SIZE);

#pragma pack(push, 1)
struct TrackFileTrackHeader {
  char name[kNameSize];
  int32_t pointCount;
  int32_t segmentCount;
};
static_assert(sizeof(TrackFileTrackHeader) == 32);
#pragma pack(pop)

// Record sizes of a file version (bytes).
struct VersionLayout {
  bool readsTimezone;
  bool manyTracks;      // versions 6 to 8: a track count, then tracks
  size_t pointSize;     // 24, 32 or 44
  size_t waypointSize;  // 32, 76, 116 or 120 (route points alike)
};

// The layout of a version, or false for a version the reader rejects.
bool LayoutOf(int32_t version, VersionLayout* layout);

}  // namespace tv::native

#endif
