/*
 * Splits the per-fix labels into runs of equal labels and times them; each run ends at the next
 * run's first fix, so neighbouring runs share that instant.
 */
#include "runs.h"

namespace tavrel::pilot {

std::vector<Run> Runs(const Labels& labels) {
  std::vector<Run> runs;
  for (size_t i = 0; i < labels.size(); ++i) {
    // Labels {1,1,0,1} give three runs: fixes 0–1, 2 and 3.
    if (runs.empty() || runs.back().label != labels[i]) runs.push_back({labels[i], i, i});
    runs.back().last = i;
  }
  return runs;
}

size_t RunEnd(const std::vector<Run>& runs, size_t k) {
  // A final run that holds one fix ends where it starts, so its Duration is zero.
  return k + 1 < runs.size() ? runs[k + 1].first : runs[k].last;
}

double Duration(const Track& track, const std::vector<Run>& runs, size_t k) {
  return track.fixes[RunEnd(runs, k)].t - track.fixes[runs[k].first].t;
}

void Relabel(Labels* labels, const Run& run, int8_t label) {
  for (size_t i = run.first; i <= run.last; ++i) (*labels)[i] = label;
}

}  // namespace tavrel::pilot
