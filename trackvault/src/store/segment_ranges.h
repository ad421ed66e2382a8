// First and last point of every segment of a track, found in one pass over
// its points (a segment's points are those carrying its number). Equivalent
// to asking GetTrackSegment for each segment in turn, without rescanning the
// track once per segment.
#ifndef TRACKVAULT_STORE_SEGMENT_RANGES_H
#define TRACKVAULT_STORE_SEGMENT_RANGES_H

#include <cstdint>
#include <vector>

#include "store/track_records.h"

namespace tv {

struct SegmentRange {
  int32_t first = -1;  // index of the first point of the segment, -1 if none
  int32_t last = -1;   // index of the last point
};

// Ranges of segments 1 to the track's segment count (entry s - 1 for segment
// s). Point segment numbers are 16-bit, so segments above 32767 never have
// points and are left out.
std::vector<SegmentRange> FindSegmentRanges(const Track& track);

}  // namespace tv

#endif
