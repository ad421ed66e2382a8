/* The layout of the native track file ("TAVREL", version 8 written) for
 * hosts that read or write its sections themselves: the store's routes, for
 * one, leave and enter the store only through a native file (Save_TVTK,
 * Load_TVTK). Records are packed and little-endian, as they lie in memory on
 * the machines the store runs on.
 *
 * A file is a 108-byte header with the offsets of three sections (tracks,
 * waypoints, routes; 0: none). The route section is an int32 count, that
 * many route headers, then every route's points in order, each a waypoint
 * record. Texts are in the system's ANSI code page, zero-padded.
 */
#ifndef TRACKVAULT_NATIVE_LAYOUT_H
#define TRACKVAULT_NATIVE_LAYOUT_H

#include <stddef.h>
#include <stdint.h>

#define TVTK_FILE_MAGIC "TAVREL"
#define TVTK_FILE_VERSION 8 /* the version written */
#define TVTK_FILE_ID_SIZE 24
#define TVTK_FILE_COMMENT_SIZE 64

#pragma pack(push, 1)
typedef struct TvtkFileHeader {
  char magic[16]; /* TVTK_FILE_MAGIC, then zeros */
  int32_t version;
  uint32_t trackOffset; /* bytes from the file start; 0: no section */
  uint32_t waypointOffset;
  uint32_t routeOffset;
  uint8_t reserved[72];
  int32_t timezoneOffset; /* seconds */
} TvtkFileHeader;

typedef struct TvtkFileRouteHeader {
  int32_t pointCount;
  char name[TVTK_FILE_COMMENT_SIZE];
  uint32_t reserved;
} TvtkFileRouteHeader;

/* A waypoint, and a route point alike. */
typedef struct TvtkFileWaypoint {
  double latitude;  /* degrees */
  double longitude; /* degrees */
  float altitude;   /* metres */
  uint16_t radius;
  uint16_t reserved;
  float dst; /* distance attribute */
  uint16_t symbol;
  uint16_t display;
  char id[TVTK_FILE_ID_SIZE];
  char comment[TVTK_FILE_COMMENT_SIZE];
} TvtkFileWaypoint;
#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(TvtkFileHeader) == 108 && offsetof(TvtkFileHeader, timezoneOffset) == 104,
              "the file header is 108 bytes");
static_assert(sizeof(TvtkFileRouteHeader) == 72, "a route header is 72 bytes");
static_assert(sizeof(TvtkFileWaypoint) == 120 && offsetof(TvtkFileWaypoint, id) == 32,
              "a waypoint record is 120 bytes");
#else
_Static_assert(sizeof(TvtkFileHeader) == 108, "the file header is 108 bytes");
_Static_assert(sizeof(TvtkFileRouteHeader) == 72, "a route header is 72 bytes");
_Static_assert(sizeof(TvtkFileWaypoint) == 120, "a waypoint record is 120 bytes");
#endif

#endif
