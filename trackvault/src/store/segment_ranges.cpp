#include "store/segment_ranges.h"

#include <algorithm>

namespace tv {
namespace {
// Highest segment number a point can carry (a signed 16-bit field).
constexpr int32_t kMaxPointSegment = 32767;
}  // namespace

std::vector<SegmentRange> FindSegmentRanges(const Track& track) {
  const int32_t count = std::clamp(track.segmentCount, 0, kMaxPointSegment);
  std::vector<SegmentRange> ranges(static_cast<size_t>(count));
  if (!track.points) return ranges;
  for (int32_t p = 0; p < track.pointCount; ++p) {
    const int32_t s = track.points[p].segment;
    if (s < 1 || s > count) continue;
    SegmentRange& r = ranges[static_cast<size_t>(s - 1)];
    if (r.first < 0) r.first = p;
    r.last = p;
  }
  return ranges;
}

}  // namespace tv
