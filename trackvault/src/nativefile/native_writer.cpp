// Writing the store as a version-8 native track file.
#include <cstring>
#include <limits>
#include <vector>

#include "nativefile/native_file.h"
#include "nativefile/native_format.h"

namespace tv::native {
namespace {

// Every section offset in the header is a uint32_t, so no section may start beyond this value.
constexpr uint64_t kMaxOffset = std::numeric_limits<uint32_t>::max();

// Must match what WriteTracks emits: a 4-byte count, then for each track a 32-byte header and
// pointCount TrackData records. For example, tracks of 10 and 0 points with 44-byte points give 4
// + (32 + 440) + 32 = 508 bytes.
uint64_t TrackSectionSize(const TrackStore& store) {
  uint64_t size = sizeof(int32_t);
  for (int32_t i = 0; i < store.GetTrackCount(); ++i) {
    const Track* t = store.GetTrack(i);
    size += sizeof(TrackFileTrackHeader) + sizeof(TrackData) * static_cast<uint64_t>(t->pointCount);
  }
  return size;
}

// The header with its section offsets; false when the file would be too
// large for 32-bit offsets.
bool BuildHeader(const TrackStore& store, TrackFileHeader* h) {
  std::memset(h, 0, sizeof *h);
  std::memcpy(h->magic, kMagic, kMagicLength);
  h->version = kVersionWritten;
  h->trackOffset = sizeof(TrackFileHeader);
  const uint64_t waypoints = sizeof(TrackFileHeader) + TrackSectionSize(store);
  // The route section starts after the 4-byte waypoint count and, only when the array exists, the
  // waypoint records, just as WriteWaypoints writes them. It lies last, so checking it alone
  // bounds both offsets.
  const uint64_t routes =
      waypoints + sizeof(int32_t) +
      (store.GetWaypoints() ? sizeof(Waypoint) * uint64_t(store.GetWaypointCount()) : 0);
  if (routes > kMaxOffset) return false;
  h->waypointOffset = static_cast<uint32_t>(waypoints);
  h->routeOffset = static_cast<uint32_t>(routes);
  h->timezoneOffset = store.GetTimezoneOffset();
  return true;
}

bool WriteInt(ByteSink& sink, int32_t value) {
  return sink.Write(&value, sizeof value);
}

bool WriteTracks(const TrackStore& store, ByteSink& sink) {
  if (!WriteInt(sink, store.GetTrackCount())) return false;
  for (int32_t i = 0; i < store.GetTrackCount(); ++i) {
    const Track* t = store.GetTrack(i);
    TrackFileTrackHeader th{};
    std::memcpy(th.name, t->name, sizeof th.name);
    th.pointCount = t->pointCount;
    th.segmentCount = t->segmentCount;
    if (!sink.Write(&th, sizeof th)) return false;
    if (t->pointCount > 0 &&
        !sink.Write(t->points.get(), sizeof(TrackData) * static_cast<size_t>(t->pointCount))) {
      return false;
    }
  }
  return true;
}

bool WriteWaypoints(const TrackStore& store, ByteSink& sink) {
  if (!WriteInt(sink, store.GetWaypointCount())) return false;
  // With no array, only the count is written; this keeps the route offset in BuildHeader correct.
  if (!store.GetWaypoints() || store.GetWaypointCount() == 0) return true;
  return sink.Write(store.GetWaypoints(),
                    sizeof(Waypoint) * static_cast<size_t>(store.GetWaypointCount()));
}

bool WriteRoutes(const TrackStore& store, ByteSink& sink) {
  const int32_t count = store.GetRouteCount();
  if (!WriteInt(sink, count)) return false;
  if (count == 0) return true;
  // Every route header is written as one block before any points, since the reader takes all
  // headers first and then each route's points in the same order.
  std::vector<TrackFileRouteHeader> headers(static_cast<size_t>(count));
  for (int32_t r = 0; r < count; ++r) {
    const Route* route = store.GetRoute(r);
    headers[static_cast<size_t>(r)].pointCount = route->pointCount;
    std::memcpy(headers[static_cast<size_t>(r)].name, route->name, kCommentSize);
  }
  if (!sink.Write(headers.data(), sizeof(TrackFileRouteHeader) * headers.size())) return false;
  for (int32_t r = 0; r < count; ++r) {
    const Route* route = store.GetRoute(r);
    if (route->pointCount > 0 &&
        !sink.Write(route->points.get(),
                    sizeof(RouteData) * static_cast<size_t>(route->pointCount))) {
      return false;
    }
  }
  return true;
}

}  // namespace

int32_t WriteNativeFile(const TrackStore& store, ByteSink& sink) {
  TrackFileHeader header;
  // The sections are written in the order whose offsets BuildHeader computed. The && chain stops
  // at the first failed write.
  if (!BuildHeader(store, &header) || !sink.Write(&header, sizeof header)) return 0;
  const bool ok =
      WriteTracks(store, sink) && WriteWaypoints(store, sink) && WriteRoutes(store, sink);
  return ok ? 1 : 0;
}

}  // namespace tv::native
