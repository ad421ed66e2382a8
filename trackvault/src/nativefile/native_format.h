// Byte layout of the native track file ("TAVREL"): a 108-byte header with the
// offsets of three sections (tracks, waypoints, routes) of fixed-size
// records. Version 8 is written; versions 0 and 2 to 7 are read too.
#ifndef TRACKVAULT_NATIVEFILE_NATIVE_FORMAT_H
#define TRACKVAULT_NATIVEFILE_NATIVE_FORMAT_H

#include <bit>
#include <cstddef>
#include <cstdint>

#include "store/track_records.h"

namespace tv::native {

static_assert(std::endian::native == std::endian::little,
              "records are read and written as they lie in memory: little-endian only");

constexpr char kMagic[] = "TAVREL";
constexpr size_t kMagicLength = 6;
constexpr int32_t kVersionWritten = 8;

#pragma pack(push, 1)
struct TrackFileHeader {
  char magic[16];  // "TAVREL", NUL, zeros
  int32_t version;
  uint32_t trackOffset;  // bytes from the file start; 0: no section
  uint32_t waypointOffset;
  uint32_t routeOffset;
  uint8_t reserved[72];
  int32_t timezoneOffset;  // seconds, read from version 3 on
};
static_assert(sizeof(TrackFileHeader) == 108);
static_assert(offsetof(TrackFileHeader, version) == 16 &&
              offsetof(TrackFileHeader, timezoneOffset) == 104);

struct TrackFileTrackHeader {
  char name[kNameSize];
  int32_t pointCount;
  int32_t segmentCount;
};
static_assert(sizeof(TrackFileTrackHeader) == 32);

struct TrackFileRouteHeader {
  int32_t pointCount;
  char name[kCommentSize];
  uint32_t reserved;
};
static_assert(sizeof(TrackFileRouteHeader) == 72);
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
