// The search for the best route of a flight under a contest's rules: branch
// and bound over groups of consecutive fixes, exact under the contests'
// rounding, with an optional time limit.
#ifndef SCOREPATH_OPTIMIZER_H
#define SCOREPATH_OPTIMIZER_H

#include <cstdint>

#include "rules.h"
#include "track.h"

namespace scorepath {

// A scored route: five fix indices of the track by role (for a triangle the
// start and finish are its closing pair).
struct Route {
  int32_t type = SCOREPATH_FREE_FLIGHT;
  int64_t score = -1;  // hundredths
  int32_t points[SCOREPATH_ROUTE_POINTS] = {};
  int64_t legs[4] = {};  // hundredths of a km: free flight's four, a triangle's three
  int64_t closing = -1;  // hundredths of a km; -1 for free flight
  int64_t penalty = -1;  // hundredths of a km; -1 for free flight
  double multiplier = 1.0;
};

struct Outcome {
  Route best;
  int64_t upperBound = 0;  // hundredths: no route scores more
  bool optimal = false;
};

// Finds the best route of `track` (SCOREPATH_MIN_FIXES fixes or more) under
// `rules` with the distance `distance` (SCOREPATH_FCC, SCOREPATH_GEODESIC).
// A time limit above 0 (seconds) ends the search early with the best route
// found and a bound of what is left.
Outcome Optimize(const Track& track, const Rules& rules, int32_t distance, double timeLimit);

// As Optimize, with `start` (a route of the track's fixes, its points by
// role, with a score of 0 or more) as the route to beat: its type says
// whether the free flight or the triangles are searched first. Its score
// is found anew.
Outcome OptimizeFrom(const Track& track, const Rules& rules, int32_t distance, double timeLimit,
                     const Route& start);

}  // namespace scorepath

#endif
