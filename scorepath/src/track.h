// The fixes a flight is scored from: the valid ones, a fix with the same
// time as the counted fix before it dropped, longitudes made continuous
// across the antimeridian.
#ifndef SCOREPATH_TRACK_H
#define SCOREPATH_TRACK_H

#include <cstdint>
#include <vector>

#include "scorepath/scorepath.h"

namespace scorepath {

struct Track {
  std::vector<double> lat, lon;  // degrees; lon continuous, so it may leave -180..180
  std::vector<int32_t> input;    // index of each fix in the caller's array
  int32_t size() const { return static_cast<int32_t>(lat.size()); }
};

// Fills *track from the caller's fixes. SCOREPATH_OK, SCOREPATH_BAD_FIX for
// a valid fix without a finite position within -90..90 and -180..180, or
// SCOREPATH_TOO_FEW_FIXES (track holds what counted).
int32_t PrepareTrack(const ScorepathFix* fixes, int32_t count, Track* track);

// Every `step`-th fix of a track, and its last one.
Track Thinned(const Track& track, int32_t step, std::vector<int32_t>* fullIndex);

}  // namespace scorepath

#endif
