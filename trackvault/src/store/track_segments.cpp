// Segments of a track: runs of points that carry the same segment number.
#include <cstring>

#include "store/track_store.h"

namespace tv {

bool TrackStore::ValidSegment(int32_t i, int32_t s) const {
  return ValidTrack(i) && s >= 1 && s <= tracks_[static_cast<size_t>(i)].segmentCount;
}

int32_t TrackStore::GetTrackSegment(int32_t i, int32_t s, int32_t* first, int32_t* last) const {
  if (first) *first = -1;
  if (last) *last = -1;
  if (!ValidSegment(i, s)) return 0;
  const Track& t = tracks_[static_cast<size_t>(i)];
  int32_t f = -1, l = -1;
  for (int32_t p = 0; t.points && p < t.pointCount; ++p) {
    if (t.points[static_cast<size_t>(p)].segment != s) continue;
    if (f < 0) f = p;
    l = p;
  }
  if (f < 0) return 0;
  if (first) *first = f;
  if (last) *last = l;
  return 1;
}

int32_t TrackStore::GetTrackSegmentDataCount(int32_t i, int32_t s) const {
  if (!ValidSegment(i, s)) return 0;
  const Track& t = tracks_[static_cast<size_t>(i)];
  int32_t n = 0;
  for (int32_t p = 0; t.points && p < t.pointCount; ++p) {
    n += t.points[static_cast<size_t>(p)].segment == s;
  }
  return n;
}

int32_t TrackStore::MergeTrackSegment(int32_t i, int32_t s) {
  if (!ValidSegment(i, s)) return 0;
  RefreshDistances(i);
  Track& t = tracks_[static_cast<size_t>(i)];
  int32_t p = 0;
  while (t.points && p < t.pointCount && t.points[static_cast<size_t>(p)].segment <= s) ++p;
  if (!t.points || p >= t.pointCount) return 1;
  for (; p < t.pointCount; ++p) --t.points[static_cast<size_t>(p)].segment;
  --t.segmentCount;
  return 1;
}

int32_t TrackStore::DeleteTrackSegment(int32_t i, int32_t s) {
  if (!ValidSegment(i, s)) return 0;
  Track& t = tracks_[static_cast<size_t>(i)];
  if (!t.points || t.pointCount < 1) return 0;
  RefreshDistances(i);  // the moved points keep the distances they had
  int32_t k = 0, j = -1;
  for (int32_t p = 0; p < t.pointCount; ++p) {
    const int16_t seg = t.points[static_cast<size_t>(p)].segment;
    if (seg == s + 1) {
      j = p;
      break;
    }
    k += seg == s;
  }
  if (k == 0) return 0;
  if (j >= 0) {
    TrackData* pts = t.points.get();
    std::memmove(pts + (j - k), pts + j, sizeof(TrackData) * static_cast<size_t>(t.pointCount - j));
    for (int32_t p = j - k; p < t.pointCount - k; ++p) --pts[p].segment;
  }
  t.pointCount -= k;
  --t.segmentCount;
  return 1;
}

int32_t TrackStore::ConvertTrackDno_to_SegmentDno(int32_t i, int32_t p, int32_t* segment,
                                                  int32_t* index) const {
  int32_t seg = 1, idx = 0, found = 0;
  if (ValidTrack(i) && p >= 0 && p < tracks_[static_cast<size_t>(i)].pointCount) {
    for (int32_t s = 1; s <= tracks_[static_cast<size_t>(i)].segmentCount; ++s) {
      int32_t first, last;
      if (GetTrackSegment(i, s, &first, &last) && last >= p) {
        seg = s;
        idx = p - first;
        found = 1;
        break;
      }
    }
  }
  if (segment) *segment = seg;
  if (index) *index = idx;
  return found;
}

int32_t TrackStore::ConvertSegmentDno_to_TrackDno(int32_t i, int32_t s, int32_t k,
                                                  int32_t* p) const {
  if (p) *p = 0;
  if (!ValidTrack(i) || s > tracks_[static_cast<size_t>(i)].segmentCount) return 0;
  int32_t total = 0;
  for (int32_t prior = 1; prior < s; ++prior) {
    int32_t first, last;
    if (GetTrackSegment(i, prior, &first, &last)) total += last - first + 1;
  }
  if (p) *p = total + k;
  return 1;
}

}  // namespace tv
