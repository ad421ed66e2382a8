// Vertical speed along a track and the classes of climb and sink a track is
// coloured by.
#ifndef TAVREL_CLIMB_CLASSES_H
#define TAVREL_CLIMB_CLASSES_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/files/flight_point.h"

namespace tavrel {

// The span the vertical speed is averaged over: long enough that heights
// logged in whole metres each second give a steady value, short enough to
// show the start and end of a climb.
constexpr int32_t kClimbWindowSeconds = 10;

// Vertical speed at each sample (m/s, climbing positive): the height gained
// from the first to the last sample of its segment within half the window
// before and after it (at least its neighbours in the segment), over the time
// between them; 0 where that time is not positive.
std::vector<double> VerticalSpeeds(const std::vector<FlightPoint>& points);

struct ClimbClass {
  double below;            // m/s: the class holds speeds under this (and at or above the last)
  const char* name;        // for the legend
  const char* kmlColour;   // aabbggrr
  const char* htmlColour;  // #rrggbb
};

// From strong sink to strong climb.
constexpr size_t kClimbClassCount = 6;
extern const ClimbClass kClimbClasses[kClimbClassCount];

// Index in kClimbClasses of a vertical speed (m/s).
size_t ClimbClassOf(double metresPerSecond);

// A run of points of one segment in one climb class, indices first to last
// inclusive. A run that its segment goes on after ends at the first point of
// the next run, so that lines drawn run by run are whole.
struct ClimbRun {
  size_t first, last;
  size_t climbClass;  // index in kClimbClasses
};

// The runs of a track in order: by segment and climb class, or with byClimb
// false one run per segment (all of class 0).
std::vector<ClimbRun> ClimbRuns(const std::vector<FlightPoint>& points, bool byClimb);

}  // namespace tavrel

#endif
