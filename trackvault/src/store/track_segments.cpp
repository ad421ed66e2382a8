// Segments of a track: runs of points that carry the same segment number.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "store/segment_ranges.h"
#include "store/track_store.h"

namespace tv {

bool TrackStore::ValidSegment(int32_t i, int32_t s) const {
  return ValidTrack(i) && s >= 1 && s <= tracks_[static_cast<size_t>(i)].segmentCount;
}

// Both outputs are set to -1 before any check, so a caller sees -1 on every failure, including a
// valid segment number that has no points.
int32_t TrackStore::GetTrackSegment(int32_t i, int32_t s, int32_t* first, int32_t* last) const {
  if (first) *first = -1;
  if (last) *last = -1;
  if (!ValidSegment(i, s)) return 0;
  const SegmentRange r = FindSegmentRange(tracks_[static_cast<size_t>(i)], s);
  if (r.empty()) return 0;
  if (first) *first = r.first;
  if (last) *last = r.last;
  return 1;
}

int32_t TrackStore::GetTrackSegmentDataCount(int32_t i, int32_t s) const {
  if (!ValidSegment(i, s)) return 0;
  const Track& t = tracks_[static_cast<size_t>(i)];
  const int16_t number = PointSegment(s);
  int32_t n = 0;
  // Counts every point that carries the number, by its low 16 bits, wherever it lies in the track.
  for (int32_t p = 0; t.points && p < t.pointCount; ++p) {
    n += t.points[static_cast<size_t>(p)].segment == number;
  }
  return n;
}

int32_t TrackStore::MergeTrackSegment(int32_t i, int32_t s) {
  if (!ValidSegment(i, s)) return 0;
  RefreshDistances(i);
  Track& t = tracks_[static_cast<size_t>(i)];
  const int16_t number = PointSegment(s);
  int32_t p = 0;
  while (t.points && p < t.pointCount && t.points[static_cast<size_t>(p)].segment <= number) ++p;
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
  const int16_t number = PointSegment(s);
  const int16_t next = static_cast<int16_t>(number + 1);
  // k counts the points of s met before j, the first point of segment s + 1; the points of s are
  // taken to be the k just before j. Example: numbers 1,1,2,2,3 and s = 2 give k = 2 and j = 4, so
  // point 4 moves to index 2 and becomes segment 2, leaving 3 points.
  int32_t k = 0, j = -1;
  for (int32_t p = 0; p < t.pointCount; ++p) {
    const int16_t seg = t.points[static_cast<size_t>(p)].segment;
    if (seg == next) {
      j = p;
      break;
    }
    k += seg == number;
  }
  if (k == 0) return 0;
  // With no following segment (j = -1), the k points are dropped by shortening the count alone.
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
    // The first segment whose last point is at or after p: the lowest
    // segment holding any of the points from p on.
    const Track& t = tracks_[static_cast<size_t>(i)];
    const int32_t count = std::clamp(t.segmentCount, 0, kSegmentCycle);
    int32_t lowest = count + 1;
    for (int32_t q = p; q < t.pointCount; ++q) {
      // LowestSegmentOf maps a point numbered 0 to 65536 and a negative number to its unsigned
      // value, so such points are found only when the segment count reaches that far.
      lowest = std::min(lowest, LowestSegmentOf(t.points[static_cast<size_t>(q)].segment));
    }
    if (lowest <= count) {
      seg = lowest;
      // Example: numbers 1,1,2,2 and p = 3 give lowest 2, whose first point is index 2, so the
      // index is 1.
      idx = p - FindSegmentRange(t, lowest).first;
      found = 1;
    }
  }
  // On failure the outputs still receive segment 1 and index 0.
  if (segment) *segment = seg;
  if (index) *index = idx;
  return found;
}

int32_t TrackStore::ConvertSegmentDno_to_TrackDno(int32_t i, int32_t s, int32_t k,
                                                  int32_t* p) const {
  if (p) *p = 0;
  if (!ValidTrack(i) || s > tracks_[static_cast<size_t>(i)].segmentCount) return 0;
  // Points of the segments before s, in 32-bit wrap-around arithmetic; the
  // ranges repeat every kSegmentCycle segments.
  const int32_t before = s > 1 ? s - 1 : 0;
  std::vector<SegmentRange> ranges;
  try {
    ranges = FindSegmentRanges(tracks_[static_cast<size_t>(i)], before);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  uint32_t cycle = 0, partial = 0;
  const size_t rest = static_cast<size_t>(before % kSegmentCycle);
  for (size_t n = 0; n < ranges.size(); ++n) {
    const SegmentRange& r = ranges[n];
    // A segment counts as the span from its first point to its last.
    const uint32_t points = r.empty() ? 0 : static_cast<uint32_t>(r.last - r.first + 1);
    cycle += points;
    if (n < rest) partial += points;
  }
  // Whole cycles times one cycle's points, plus the first `rest` segments. Example: before = 3
  // with spans 2, 2 and 1 gives cycle = partial = 5, so point k of segment 4 is at index 5 + k.
  const uint32_t total = static_cast<uint32_t>(before / kSegmentCycle) * cycle + partial;
  if (p) *p = static_cast<int32_t>(total + static_cast<uint32_t>(k));
  return 1;
}

}  // namespace tv
