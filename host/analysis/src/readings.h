// The phases of a flight and the values a pilot reads off them.
#ifndef TAVREL_PILOT_READINGS_H
#define TAVREL_PILOT_READINGS_H

#include <vector>

#include "circle_wind.h"
#include "runs.h"

namespace tavrel::pilot {

// Fills the phases, climbs, glides, wind and circles of `reading` from the
// settled labels of the track's fixes, with the headings through the air
// found with the wind `first`; `samples` is the number of samples.
void Describe(const Track& track, size_t samples, const Labels& labels,
              const std::vector<double>& heading, const WindField& first, Reading* reading);

}  // namespace tavrel::pilot

#endif
