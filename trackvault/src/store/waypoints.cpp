// Waypoints of the store: one exactly sized array of 120-byte records.
#include <cstring>
#include <limits>
#include <new>

#include "store/track_store.h"

namespace tv {

void TrackStore::DeleteWaypointAll() {
  waypoints_.reset();
  waypointCount_ = 0;
}

// Builds a copy one record shorter without record i, so on a failed allocation the store is left
// unchanged.
void TrackStore::DeleteWaypoint(int32_t i) {
  if (!ValidWaypoint(i)) return;
  // With one record left, the array is freed instead of allocating an empty one.
  if (waypointCount_ == 1) {
    DeleteWaypointAll();
    return;
  }
  const size_t n = static_cast<size_t>(waypointCount_) - 1;
  std::unique_ptr<Waypoint[]> kept(new (std::nothrow) Waypoint[n]());
  if (!kept) return;
  const size_t at = static_cast<size_t>(i);
  std::memcpy(kept.get(), waypoints_.get(), sizeof(Waypoint) * at);
  // Records after i close the gap, so with 5 records and i = 2, n is 4 and records 3 and 4 move to
  // slots 2 and 3 (n - at = 2).
  std::memcpy(kept.get() + at, waypoints_.get() + at + 1, sizeof(Waypoint) * (n - at));
  waypoints_ = std::move(kept);
  waypointCount_ = static_cast<int32_t>(n);
}

// Grows the array by n zeroed records and returns the index of the first one; 0 when n is below 1,
// the count would pass INT32_MAX, or memory runs out.
int32_t TrackStore::AddWaypointBuffer(int32_t n) {
  if (n < 1 || n > std::numeric_limits<int32_t>::max() - waypointCount_) return 0;
  const size_t total = static_cast<size_t>(waypointCount_) + static_cast<size_t>(n);
  // The trailing () zeroes the new records before they are filled in.
  std::unique_ptr<Waypoint[]> grown(new (std::nothrow) Waypoint[total]());
  if (!grown) return 0;
  if (waypointCount_ > 0) {
    std::memcpy(grown.get(), waypoints_.get(),
                sizeof(Waypoint) * static_cast<size_t>(waypointCount_));
  }
  const int32_t first = waypointCount_;
  waypoints_ = std::move(grown);
  waypointCount_ += n;
  return first;
}

// Swaps all waypoints for n zeroed records and returns 1; a negative n returns 0, and n of 0
// empties the store.
int32_t TrackStore::AllocateWaypointBuffer(int32_t n) {
  if (n < 0) return 0;
  if (n == 0) {
    DeleteWaypointAll();
    return 1;
  }
  // Made before the old waypoints go: a failure leaves them as they were.
  std::unique_ptr<Waypoint[]> fresh(new (std::nothrow) Waypoint[static_cast<size_t>(n)]());
  if (!fresh) return 0;
  waypoints_ = std::move(fresh);
  waypointCount_ = n;
  return 1;
}

int32_t TrackStore::SetWaypointData(int32_t i, const char* id, const char* comment, double lat,
                                    double lon, double alt, uint16_t radius, float dst,
                                    uint16_t symbol, uint16_t display) {
  if (!ValidWaypoint(i)) return 0;
  Waypoint& w = waypoints_[static_cast<size_t>(i)];
  // A null id or comment leaves that field as it was, while every number is always overwritten.
  if (id) SetTextField(w.id, kNameSize, id);
  if (comment) SetTextField(w.comment, kCommentSize, comment);
  w.latitude = lat;
  w.longitude = lon;
  // The altitude is narrowed to float.
  w.altitude = static_cast<float>(alt);
  w.radius = radius;
  w.dst = dst;
  w.symbol = symbol;
  w.display = display;
  return 1;
}

const char* TrackStore::GetWaypointID(int32_t i, char* buffer, int32_t size) const {
  if (!ValidWaypoint(i)) return nullptr;
  const char* id = waypoints_[static_cast<size_t>(i)].id;
  GetTextField(id, kNameSize, buffer, size);
  // The pointer points into the store's array, which DeleteWaypoint, AddWaypointBuffer and
  // AllocateWaypointBuffer replace.
  return id;
}

const char* TrackStore::GetWaypointComment(int32_t i, char* buffer, int32_t size) const {
  if (!ValidWaypoint(i)) return nullptr;
  const char* comment = waypoints_[static_cast<size_t>(i)].comment;
  GetTextField(comment, kCommentSize, buffer, size);
  return comment;
}

int32_t TrackStore::GetWaypointPosition(int32_t i, double* lat, double* lon, double* alt) const {
  if (!ValidWaypoint(i)) return 0;
  const Waypoint& w = waypoints_[static_cast<size_t>(i)];
  if (lat) *lat = w.latitude;
  if (lon) *lon = w.longitude;
  if (alt) *alt = w.altitude;
  return 1;
}

const Waypoint* TrackStore::GetWaypoint(int32_t i) const {
  return ValidWaypoint(i) ? &waypoints_[static_cast<size_t>(i)] : nullptr;
}

}  // namespace tv
