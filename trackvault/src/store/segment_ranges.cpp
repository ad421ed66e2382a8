/*
 * Finds the first and last index of the points carrying a segment number: one segment by a scan of
 * the whole track, or all segments 1..count in a single pass. A range whose segment has no points
 * keeps a negative first, which callers use to skip it.
 */
#include "store/segment_ranges.h"

#include <algorithm>

namespace tv {

SegmentRange FindSegmentRange(const Track& track, int32_t s) {
  SegmentRange r;
  const int16_t number = PointSegment(s);
  for (int32_t p = 0; track.points && p < track.pointCount; ++p) {
    if (track.points[p].segment != number) continue;
    if (r.first < 0) r.first = p;
    r.last = p;
  }
  return r;
}

// count is clamped to 0..kSegmentCycle. Each point's number is mapped by LowestSegmentOf, and
// points that map above count are skipped.
std::vector<SegmentRange> FindSegmentRanges(const Track& track, int32_t count) {
  count = std::clamp(count, 0, kSegmentCycle);
  std::vector<SegmentRange> ranges(static_cast<size_t>(count));
  for (int32_t p = 0; track.points && p < track.pointCount; ++p) {
    const int32_t s = LowestSegmentOf(track.points[p].segment);
    if (s > count) continue;
    SegmentRange& r = ranges[static_cast<size_t>(s - 1)];
    if (r.first < 0) r.first = p;
    r.last = p;
  }
  return ranges;
}

// The whole-track form never asks for more than kMaxPointSegment ranges.
std::vector<SegmentRange> FindSegmentRanges(const Track& track) {
  return FindSegmentRanges(track, std::min(track.segmentCount, kMaxPointSegment));
}

}  // namespace tv
