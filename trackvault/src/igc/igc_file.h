// IGC import and export of the track store.
#ifndef TRACKVAULT_IGC_IGC_FILE_H
#define TRACKVAULT_IGC_IGC_FILE_H

#include <cstdint>

#include "store/track_store.h"
#include "trackvault/trackvault.h"

namespace tv::igc {

// Appends the fixes of the IGC file at path as one track "IGC TRACK" (times
// less the store's timezone offset, distances and directions computed). 1 when
// the file holds at least one fix (for a kind other than TVTK_KIND_TRACKS
// nothing is added), else 0 with the store unchanged.
int32_t ReadIgcFile(TrackStore& store, const char* path, int32_t kind);

// Writes every track of the store to path as IGC: the A record, the datum and
// competition id header lines (each left out when null or 128 characters or
// longer), a B record per point and a separator line after each segment,
// every line ended by CR LF. A date line comes before the first B record and
// before each one whose UTC day a reader would not reach by rolling over at
// midnight from the date line before. 0 when kind is not tracks or
// the file cannot be written; an existing file is then left as it was.
int32_t WriteIgcFile(const TrackStore& store, const char* path, int32_t kind,
                     const char* competitionId, const char* datum);

}  // namespace tv::igc

#endif
