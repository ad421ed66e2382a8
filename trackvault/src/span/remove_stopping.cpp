// Trimming the standing-still points off a track's segments.
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "span/flight_span.h"
#include "store/segment_ranges.h"

namespace tv {
namespace {

// Points kept on the ground before take-off and after landing.
constexpr int32_t kGroundPointsKept = 10;

// Point indices of every segment 1..count in track order, so that a
// segment's current first and last point are found without rescanning the
// track when earlier segments cleared points of later ones.
class SegmentPoints {
 public:
  SegmentPoints(const Track& track, int32_t count) : start_(static_cast<size_t>(count) + 2, 0) {
    for (int32_t p = 0; p < track.pointCount; ++p) {
      const int32_t s = track.points[p].segment;
      if (s >= 1 && s <= count) ++start_[static_cast<size_t>(s) + 1];
    }
    for (size_t s = 1; s < start_.size(); ++s) start_[s] += start_[s - 1];
    index_.resize(start_.back());
    std::vector<size_t> next(start_.begin(), start_.end() - 1);
    for (int32_t p = 0; p < track.pointCount; ++p) {
      const int32_t s = track.points[p].segment;
      if (s >= 1 && s <= count) index_[next[static_cast<size_t>(s)]++] = p;
    }
  }
  // First and last point still numbered s; false when there is none.
  bool Range(const Track& track, int32_t s, int32_t* first, int32_t* last) const {
    size_t lo = start_[static_cast<size_t>(s)], hi = start_[static_cast<size_t>(s) + 1];
    while (lo < hi && track.points[index_[lo]].segment != s) ++lo;
    while (hi > lo && track.points[index_[hi - 1]].segment != s) --hi;
    if (lo == hi) return false;
    *first = index_[lo];
    *last = index_[hi - 1];
    return true;
  }

 private:
  std::vector<size_t> start_;  // bucket s holds index_[start_[s] .. start_[s + 1])
  std::vector<int32_t> index_;
};

void MarkGroundPoints(const TrackStore& store, Track& track, int32_t t, int32_t first,
                      int32_t last) {
  int32_t from = -1, to = -1;
  InAirSpan(store, t, first, last, &from, &to);
  if (from >= to) return;
  for (int32_t p = first; p <= from - kGroundPointsKept - 1; ++p) track.points[p].segment = 0;
  for (int32_t p = to + kGroundPointsKept + 1; p <= last - 1; ++p) track.points[p].segment = 0;
}

// Keeps the points whose segment number is not 0, in an array of their size.
void DropMarkedPoints(Track& track) {
  const TrackData* begin = track.points.get();
  const TrackData* end = begin + track.pointCount;
  const auto kept = std::count_if(begin, end, [](const TrackData& d) { return d.segment != 0; });
  std::unique_ptr<TrackData[]> points;
  if (kept > 0) {
    points.reset(new (std::nothrow) TrackData[static_cast<size_t>(kept)]);
    if (!points) return;  // out of memory: the marked points stay
    std::copy_if(begin, end, points.get(), [](const TrackData& d) { return d.segment != 0; });
  }
  track.points = std::move(points);
  track.pointCount = static_cast<int32_t>(kept);
}

}  // namespace

int32_t RemoveStoppingData(TrackStore& store, int32_t t) {
  Track* track = store.GetTrack(t);
  if (!track) return 0;
  if (!track->points || track->pointCount < 1) return 1;
  // Each segment once: a segment above kMaxPointSegment holds only points
  // numbered below 1 or the points of a lower segment again.
  const int32_t count = std::clamp(track->segmentCount, 0, kMaxPointSegment);
  const SegmentPoints segments(*track, count);
  for (int32_t s = 1; s <= count; ++s) {
    int32_t first = -1, last = -1;
    if (segments.Range(*track, s, &first, &last)) MarkGroundPoints(store, *track, t, first, last);
  }
  DropMarkedPoints(*track);
  return 1;
}

}  // namespace tv
