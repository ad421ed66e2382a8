// From the circling seen at each fix to the phases a pilot would name.
#ifndef TAVREL_PILOT_PHASES_H
#define TAVREL_PILOT_PHASES_H

#include <vector>

#include "runs.h"

namespace tavrel::pilot {

// A circling phase: consecutive circling runs (the sense may change).
struct Circling {
  size_t first_run, last_run;  // indices into the runs
};

// The circling phases among the runs.
std::vector<Circling> CirclingPhases(const std::vector<Run>& runs);

// Turns the circling seen at each fix into phases: turns of less than half
// a circle are course changes; straight stretches of up to half a minute
// between circles belong to the circling (the pilot moved over to the
// core); circling of less than one whole circle or half a minute is not
// thermalling; each circling phase starts and ends where its turn rate
// passes half its usual rate, and a climb where it starts and stops gaining
// height.
Labels SettlePhases(const Track& track, Labels labels, const std::vector<double>& heading,
                    const std::vector<double>& rates);

}  // namespace tavrel::pilot

#endif
