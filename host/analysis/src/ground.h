// Where the glider stands still: before take-off, after landing, and on any
// landing in between.
#ifndef TAVREL_PILOT_GROUND_H
#define TAVREL_PILOT_GROUND_H

#include "runs.h"

namespace tavrel::pilot {

// kGround where the glider stands still for half a minute or more, kStraight
// elsewhere.
Labels GroundLabels(const Track& track);

}  // namespace tavrel::pilot

#endif
