// The track section: one track of old small points (versions up to 5) or a
// count of tracks with 44-byte points (versions 6 to 8).
#include <cstring>
#include <new>

#include "nativefile/native_records.h"
#include "nativefile/native_sections.h"

namespace tv::native {
namespace {

// Name of the single track of the files up to version 5.
constexpr char kOldTrackName[] = "TRACK LOG";

void ReadOneTrack(TrackStore& store, ByteSource& in, size_t pointSize) {
  int32_t n = 0;
  if (!in.ReadInt(&n) || n <= 0) return;
  if (!store.AddTrack(1)) throw std::bad_alloc();
  const int32_t t = store.GetTrackCount() - 1;
  store.SetTrackName(t, kOldTrackName);
  int32_t segments = 0;
  in.ReadInt(&segments);
  n = in.Bound(n, pointSize);
  TrackData* pts = n > 0 ? store.AllocateTrackDataToFill(t, n) : nullptr;
  if (n > 0 && !pts) throw std::bad_alloc();
  if (pts) {
    uint8_t record[32];
    for (int32_t p = 0; p < n; ++p) {
      in.Read(record, pointSize);
      pts[p] = DecodeOldPoint(record, pointSize);
    }
  }
  store.SetTrackSegmentCount(t, segments);
}

// Reads one track of versions 6 to 8 into track t.
void ReadTrack(TrackStore& store, ByteSource& in, int32_t t) {
  TrackFileTrackHeader h;
  in.Read(&h, sizeof h);
  Track* track = store.GetTrack(t);
  std::memcpy(track->name, h.name, sizeof track->name);
  track->name[kNameSize - 1] = 0;  // every reader may rely on a terminated name
  const int32_t n = h.pointCount > 0 ? in.Bound(h.pointCount, sizeof(TrackData)) : 0;
  // The points come straight from the source; only what it lacks is zeroed.
  TrackData* pts = n > 0 ? store.AllocateTrackDataToFill(t, n) : nullptr;
  if (n > 0 && !pts) throw std::bad_alloc();
  if (pts) in.Read(pts, sizeof(TrackData) * static_cast<size_t>(n));
  store.SetTrackSegmentCount(t, h.segmentCount);
}

void ReadManyTracks(TrackStore& store, ByteSource& in) {
  int32_t n = 0;
  if (!in.ReadInt(&n) || n <= 0) return;
  n = in.Bound(n, sizeof(TrackFileTrackHeader));
  const int32_t first = store.GetTrackCount();
  if (n == 0) return;
  if (!store.AddTrack(n)) throw std::bad_alloc();
  for (int32_t k = 0; k < n && in.Left() > 0; ++k) ReadTrack(store, in, first + k);
}

// Segment 1 for tracks that have none, and distances and directions of
// every track of the store (also those there before) recomputed with the
// full earth radius: marked stale, so the store computes them when they are
// first read or the points moved, with the same result as doing it here.
void FinishTracks(TrackStore& store) {
  for (int32_t t = 0; t < store.GetTrackCount(); ++t) {
    if (store.GetTrackSegmentCount(t) == 0) {
      Track* track = store.GetTrack(t);
      track->segmentCount = 1;
      for (int32_t p = 0; p < track->pointCount; ++p) track->points[p].segment = 1;
    }
    store.MarkDistancesStale(t);
  }
}

}  // namespace

void ReadTrackSection(TrackStore& store, ByteSource& in, uint32_t offset, const VersionLayout& v) {
  if (offset == 0) return;
  in.Seek(offset);
  if (v.manyTracks) {
    ReadManyTracks(store, in);
  } else {
    ReadOneTrack(store, in, v.pointSize);
  }
  FinishTracks(store);
}

}  // namespace tv::native
