// The waypoint and route sections: records of the version's size, decoded
// into the store's 120-byte records through its setters.
#include <cstring>
#include <new>
#include <vector>

#include "nativefile/native_records.h"
#include "nativefile/native_sections.h"

namespace tv::native {
namespace {

// Largest record of any version (bytes).
constexpr size_t kMaxRecord = sizeof(Waypoint);

// A count of records of the given size at the current position: 0 when it
// cannot be read or is not positive, else bounded by the bytes left.
int32_t ReadCount(ByteSource& in, size_t recordSize) {
  int32_t n = 0;
  if (!in.ReadInt(&n) || n <= 0) return 0;
  return in.Bound(n, recordSize);
}

void ReadRoutePoints(TrackStore& store, ByteSource& in, int32_t r, int32_t count, size_t size) {
  const int32_t n = count > 0 ? in.Bound(count, size) : 0;
  if (n == 0) return;
  std::vector<RouteData> points(static_cast<size_t>(n));
  uint8_t record[kMaxRecord];
  for (auto& point : points) {
    in.Read(record, size);
    const PointFields f = DecodeWaypointRecord(record, size, true);
    point = MakeRouteData(f.id, f.comment, f.latitude, f.longitude, f.altitude, f.dst, f.symbol,
                          f.display);
  }
  if (!store.AppendRouteData(r, points.data(), n)) throw std::bad_alloc();
}

}  // namespace

void ReadWaypointSection(TrackStore& store, ByteSource& in, uint32_t offset,
                         const VersionLayout& v) {
  if (offset == 0) return;
  in.Seek(offset);
  const int32_t n = ReadCount(in, v.waypointSize);
  const int32_t before = store.GetWaypointCount();
  if (n == 0) return;
  const int32_t first = store.AddWaypointBuffer(n);
  if (store.GetWaypointCount() != before + n) throw std::bad_alloc();
  uint8_t record[kMaxRecord];
  for (int32_t k = 0; k < n; ++k) {
    in.Read(record, v.waypointSize);
    const PointFields f = DecodeWaypointRecord(record, v.waypointSize, false);
    store.SetWaypointData(first + k, f.id, f.comment, f.latitude, f.longitude, f.altitude, f.radius,
                          f.dst, f.symbol, f.display);
  }
}

void ReadRouteSection(TrackStore& store, ByteSource& in, uint32_t offset, const VersionLayout& v) {
  if (offset == 0) return;
  in.Seek(offset);
  const int32_t n = ReadCount(in, sizeof(TrackFileRouteHeader));
  if (n == 0) return;
  std::vector<TrackFileRouteHeader> headers(static_cast<size_t>(n));
  in.Read(headers.data(), sizeof(TrackFileRouteHeader) * headers.size());
  const int32_t first = store.GetRouteCount();
  for (const auto& h : headers) {
    if (!store.AddRoute()) throw std::bad_alloc();
    char name[kCommentSize + 1] = {};
    std::memcpy(name, h.name, kCommentSize);
    store.SetRouteName(store.GetRouteCount() - 1, name);
  }
  for (int32_t k = 0; k < n; ++k) {
    ReadRoutePoints(store, in, first + k, headers[static_cast<size_t>(k)].pointCount,
                    v.waypointSize);
  }
}

}  // namespace tv::native
