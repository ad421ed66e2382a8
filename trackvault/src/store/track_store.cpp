// Tracks of the store: adding, deleting, allocating points, names, positions
// and times.
#include "store/track_store.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace tv {

// The whole field is cleared first so the text is always followed by zeros; at most fieldSize - 2
// bytes go in, so a 30-byte name keeps 22 bytes in the 24-byte name field, and a null text leaves
// the field empty.
void SetTextField(char* field, int32_t fieldSize, const char* text) {
  std::memset(field, 0, static_cast<size_t>(fieldSize));
  if (!text) return;
  const size_t n = strnlen(text, static_cast<size_t>(fieldSize - 2));
  std::memcpy(field, text, n);
}

void GetTextField(const char* field, int32_t fieldSize, char* buffer, int32_t size) {
  if (!buffer || size < 1) return;
  std::memset(buffer, 0, static_cast<size_t>(size));
  // A buffer of 1 or 2 bytes gets only zeros; otherwise it gets up to size - 2 bytes, so size 10
  // on a stored 12-character name returns the first 8.
  if (size < 3) return;
  const size_t stored = strnlen(field, static_cast<size_t>(fieldSize));
  const size_t n = std::min(stored, static_cast<size_t>(size - 2));
  std::memcpy(buffer, field, n);
}

TrackStore::TrackStore() : timezoneOffset_(PlatformTimezoneBias()) {}

TrackStore::~TrackStore() {
  DeleteTrackAll();
  DeleteWaypointAll();
  DeleteRouteAll();
}

int32_t TrackStore::AddTrack(int32_t n) {
  if (n < 0) return 0;
  try {
    const size_t count = tracks_.size() + static_cast<size_t>(n);
    // All three vectors are reserved before any is resized, so a failed reserve throws before a
    // size changes. The catch cuts hints_ and staleDistances_ back to the track count so the
    // parallel arrays keep one length. n = 0 succeeds with no change.
    hints_.reserve(count);
    staleDistances_.reserve(count);
    tracks_.reserve(count);
    hints_.resize(count);
    staleDistances_.resize(count, 0);
    tracks_.resize(count);
  } catch (...) {
    hints_.resize(tracks_.size());
    staleDistances_.resize(tracks_.size());
    return 0;
  }
  return 1;
}

void TrackStore::DeleteTrackAll() {
  hints_.clear();
  // shrink_to_fit hands back the memory as well as the elements.
  hints_.shrink_to_fit();
  staleDistances_.clear();
  staleDistances_.shrink_to_fit();
  tracks_.clear();
  tracks_.shrink_to_fit();
}

StoreMark TrackStore::Mark() const {
  return StoreMark{GetTrackCount(), waypointCount_, GetRouteCount(), timezoneOffset_};
}

void TrackStore::RollBack(const StoreMark& mark) noexcept {
  // Shrinking a vector never allocates; the waypoint array keeps its room.
  if (GetTrackCount() > mark.tracks) {
    // The store is only cut back; a count already below the mark stays as it is.
    const size_t n = static_cast<size_t>(mark.tracks);
    tracks_.resize(n);
    hints_.resize(n);
    staleDistances_.resize(n);
  }
  if (waypointCount_ > mark.waypoints) waypointCount_ = mark.waypoints;
  // The waypoint array is freed only when no waypoint is left; otherwise it keeps its size, with
  // the dropped records lying past the count.
  if (waypointCount_ == 0) waypoints_.reset();
  if (GetRouteCount() > mark.routes) routes_.resize(static_cast<size_t>(mark.routes));
  timezoneOffset_ = mark.timezoneOffset;
}

int32_t TrackStore::DeleteTrack(int32_t i) {
  if (!ValidTrack(i)) return 0;
  if (tracks_.size() == 1) {
    DeleteTrackAll();
    return 1;
  }
  // The same index comes out of all three parallel vectors, so later tracks move down one index
  // together with their time hints and stale marks.
  hints_.erase(hints_.begin() + i);
  staleDistances_.erase(staleDistances_.begin() + i);
  tracks_.erase(tracks_.begin() + i);
  return 1;
}

int32_t TrackStore::AllocateTrackDataBuffer(int32_t i, int32_t n) {
  TrackData* points = AllocateTrackDataToFill(i, n);
  if (!points) return 0;
  // Every byte of the n records is zeroed; n below 1 has already failed inside
  // AllocateTrackDataToFill.
  std::memset(static_cast<void*>(points), 0, sizeof(TrackData) * static_cast<size_t>(n));
  return 1;
}

TrackData* TrackStore::AllocateTrackDataToFill(int32_t i, int32_t n) {
  if (!ValidTrack(i) || n < 1) return nullptr;
  // Made before the old points go: a failure leaves the track as it was.
  std::unique_ptr<TrackData[]> points(new (std::nothrow) TrackData[static_cast<size_t>(n)]);
  if (!points) return nullptr;
  Track& t = tracks_[static_cast<size_t>(i)];
  t.points = std::move(points);
  staleDistances_[static_cast<size_t>(i)] = 0;  // the old points are gone
  t.pointCount = n;
  // Any earlier segment layout is dropped, and the new points count as one segment.
  t.segmentCount = 1;
  return t.points.get();
}

int32_t TrackStore::TrimTrackData(int32_t i, int32_t n) {
  if (!ValidTrack(i)) return 0;
  Track& t = tracks_[static_cast<size_t>(i)];
  // The count can only be lowered; n equal to the count succeeds without change.
  if (n < 1 || n > t.pointCount) return 0;
  t.pointCount = n;
  return 1;
}

int32_t TrackStore::SetTrackName(int32_t i, const char* name) {
  if (!ValidTrack(i)) return 0;
  // A null name leaves the stored name as it was and still reports success.
  if (name) SetTextField(tracks_[static_cast<size_t>(i)].name, kNameSize, name);
  return 1;
}

const char* TrackStore::GetTrackName(int32_t i, char* buffer, int32_t size) const {
  if (!ValidTrack(i)) return nullptr;
  const char* name = tracks_[static_cast<size_t>(i)].name;
  GetTextField(name, kNameSize, buffer, size);
  // The stored field is returned even when buffer is null or too small.
  return name;
}

int32_t TrackStore::GetTrackDataCount(int32_t i) const {
  return ValidTrack(i) ? tracks_[static_cast<size_t>(i)].pointCount : 0;
}

int32_t TrackStore::GetTrackSegmentCount(int32_t i) const {
  return ValidTrack(i) ? tracks_[static_cast<size_t>(i)].segmentCount : 0;
}

int32_t TrackStore::SetTrackSegmentCount(int32_t i, int32_t n) {
  if (!ValidTrack(i)) return 0;
  tracks_[static_cast<size_t>(i)].segmentCount = n;
  return 1;
}

bool TrackStore::ValidPoint(int32_t i, int32_t p) const {
  if (!ValidTrack(i)) return false;
  const Track& t = tracks_[static_cast<size_t>(i)];
  // A track whose points were never allocated has no valid point, whatever its count says.
  return t.points && p >= 0 && p < t.pointCount;
}

Track* TrackStore::GetTrack(int32_t i) {
  if (!ValidTrack(i)) return nullptr;
  // The refresh comes first so the caller reads distances and directions that match the current
  // positions.
  RefreshDistances(i);
  return &tracks_[static_cast<size_t>(i)];
}

const Track* TrackStore::GetTrack(int32_t i) const {
  if (!ValidTrack(i)) return nullptr;
  RefreshDistances(i);
  return &tracks_[static_cast<size_t>(i)];
}

int32_t TrackStore::SetTrackPosition(int32_t i, int32_t p, int16_t segment, double lat, double lon,
                                     double alt) {
  // The segment count rises before the point is examined.
  if (segment > GetTrackSegmentCount(i)) SetTrackSegmentCount(i, segment);
  // A call that fails here has still raised the count: segment 3 on a one-segment track leaves the
  // count at 3.
  if (!ValidPoint(i, p)) return 0;
  RefreshDistances(i);  // distances stay those of the positions before the change
  TrackData& d = tracks_[static_cast<size_t>(i)].points[static_cast<size_t>(p)];
  // A segment number of 0 is stored as 1.
  d.segment = segment == 0 ? int16_t{1} : segment;
  d.latitude = lat;
  d.longitude = lon;
  d.altitude = static_cast<float>(alt);
  return 1;
}

int32_t TrackStore::GetTrackPosition(int32_t i, int32_t p, double* lat, double* lon,
                                     double* alt) const {
  if (!ValidPoint(i, p)) return 0;
  const TrackData& d = tracks_[static_cast<size_t>(i)].points[static_cast<size_t>(p)];
  if (lat) *lat = d.latitude;
  if (lon) *lon = d.longitude;
  if (alt) *alt = d.altitude;
  return d.segment;
}

int32_t TrackStore::SetTrackUnixUTC(int32_t i, int32_t p, int32_t t) {
  // The time is converted by UnixToGarmin, and the point is checked inside SetTrackGarminUTC.
  return SetTrackGarminUTC(i, p, UnixToGarmin(t));
}

int32_t TrackStore::GetTrackUnixUTC(int32_t i, int32_t p) const {
  if (!ValidPoint(i, p)) return kGarminEpochUnix;
  return GarminToUnix(tracks_[static_cast<size_t>(i)].points[static_cast<size_t>(p)].time);
}

int32_t TrackStore::SetTrackGarminUTC(int32_t i, int32_t p, uint32_t t) {
  if (!ValidPoint(i, p)) return 0;
  tracks_[static_cast<size_t>(i)].points[static_cast<size_t>(p)].time = t;
  return 1;
}

uint32_t TrackStore::GetTrackGarminUTC(int32_t i, int32_t p) const {
  if (!ValidPoint(i, p)) return kGarminEpochUnix;
  return tracks_[static_cast<size_t>(i)].points[static_cast<size_t>(p)].time;
}

}  // namespace tv
