// Exports of the flight span and the data extent, each inside the export
// guard.
#include "span/flight_span.h"
#include "store/track_store.h"
#include "trackvault/trackvault.h"
#include "tv/export_guard.h"

using tv::Guarded;
using tv::TheStore;

extern "C" {

int32_t GetInAirFromTo_TVTK(int32_t track, int32_t segment, double /*speedKmh*/, int32_t* from,
                            int32_t* to) {
  // The store works out the range and fills from and to through the pointers. 0 is the guard's
  // fallback.
  return Guarded(0, [&] { return tv::InAirFromTo(TheStore(), track, segment, from, to); });
}

int32_t GetAirtime_TVTK(int32_t track, int32_t segment, double /*speedKmh*/) {
  return Guarded(0, [&] { return tv::Airtime(TheStore(), track, segment); });
}

// Takes the whole track, not a single segment.
int32_t RemoveStoppingData_TVTK(int32_t track) {
  return Guarded(0, [&] { return tv::RemoveStoppingData(TheStore(), track); });
}

void GetAutoScaleValue_TVTK(double* west, double* north, double* east, double* south,
                            double* altMax, double* altMin) {
  Guarded([&] {
    // The extent is computed once and then copied field by field. Any output pointer may be null
    // and is then skipped, so a caller can ask for only some of the bounds.
    const tv::DataExtent e = tv::AutoScaleValue(TheStore());
    if (west) *west = e.west;
    if (north) *north = e.north;
    if (east) *east = e.east;
    if (south) *south = e.south;
    if (altMax) *altMax = e.altMax;
    if (altMin) *altMin = e.altMin;
  });
}

}  // extern "C"
