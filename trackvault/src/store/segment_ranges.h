// Segments of a track. The points of segment s are those whose segment
// number equals s taken as a signed 16-bit number (its low 16 bits), the
// width of the number a point carries: segment 65537 holds the points
// numbered 1, and segment 65536 those numbered 0. Every segment operation of
// the store and every file writer finds a segment's points here.
#ifndef TRACKVAULT_STORE_SEGMENT_RANGES_H
#define TRACKVAULT_STORE_SEGMENT_RANGES_H

#include <cstdint>
#include <vector>

#include "store/track_records.h"

namespace tv {

// Highest segment number a point can carry (a signed 16-bit field).
constexpr int32_t kMaxPointSegment = 32767;
// Segments s and s + kSegmentCycle hold the same points.
constexpr int32_t kSegmentCycle = 65536;

// The number the points of segment s carry.
constexpr int16_t PointSegment(int32_t s) {
  return static_cast<int16_t>(s);
}
// The lowest segment that holds the points numbered `number` (1 to
// kSegmentCycle).
constexpr int32_t LowestSegmentOf(int16_t number) {
  return number == 0 ? kSegmentCycle : static_cast<uint16_t>(number);
}

struct SegmentRange {
  int32_t first = -1;  // index of the first point of the segment, -1 if none
  int32_t last = -1;   // index of the last point
  bool empty() const { return first < 0; }
};

// First and last point of segment s, found in one pass over the points.
SegmentRange FindSegmentRange(const Track& track, int32_t s);

// Ranges of segments 1 to `count` (entry s - 1 for segment s), found in one
// pass over the points; the same as FindSegmentRange for each segment in
// turn. count is taken as at most kSegmentCycle, after which the ranges
// repeat.
std::vector<SegmentRange> FindSegmentRanges(const Track& track, int32_t count);

// The segments a file writer writes, each point once: segments 1 to the
// track's segment count, at most kMaxPointSegment (a higher segment holds
// only points numbered below 1 or points of a lower segment again).
std::vector<SegmentRange> FindSegmentRanges(const Track& track);

}  // namespace tv

#endif
