// Vertical speed along a track and the classes of climb and sink a track is
// coloured by.
#ifndef TAVREL_CLIMB_CLASSES_H
#define TAVREL_CLIMB_CLASSES_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavrel {

// One point of a track as the host's writers take it from the store.
struct TrackSample {
  double latitude, longitude;  // degrees
  double altitude;             // metres
  int32_t time;                // Unix UTC seconds
  int32_t segment;             // the store's segment number
};

// The span the vertical speed is averaged over: long enough that heights
// logged in whole metres each second give a steady value, short enough to
// show the start and end of a climb.
constexpr int32_t kClimbWindowSeconds = 10;

// Vertical speed at each sample (m/s, climbing positive): the height gained
// from the first to the last sample of its segment within half the window
// before and after it (at least its neighbours in the segment), over the time
// between them; 0 where that time is not positive.
std::vector<double> VerticalSpeeds(const std::vector<TrackSample>& samples);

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

}  // namespace tavrel

#endif
