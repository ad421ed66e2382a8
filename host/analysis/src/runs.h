// What the glider does at each fix, and the runs of fixes that do the same.
#ifndef TAVREL_PILOT_RUNS_H
#define TAVREL_PILOT_RUNS_H

#include <cstdint>
#include <vector>

#include "track.h"

namespace tavrel::pilot {

enum Label : int8_t { kLeft = -1, kStraight = 0, kRight = 1, kGround = 2 };
using Labels = std::vector<int8_t>;

inline bool IsCircling(int8_t label) {
  return label == kLeft || label == kRight;
}

// Consecutive fixes with one label. A run lasts from its first fix to the
// first fix of the next run (the last run to the last fix).
struct Run {
  int8_t label;
  size_t first, last;  // fix indices, inclusive
};

std::vector<Run> Runs(const Labels& labels);
// The fix where run k ends: the next run's first fix, or the last fix.
size_t RunEnd(const std::vector<Run>& runs, size_t k);
double Duration(const Track& track, const std::vector<Run>& runs, size_t k);
void Relabel(Labels* labels, const Run& run, int8_t label);

}  // namespace tavrel::pilot

#endif
