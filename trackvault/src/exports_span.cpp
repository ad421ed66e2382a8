// Exports of the flight span and the data extent.
#include "span/flight_span.h"
#include "store/track_store.h"
#include "trackvault/trackvault.h"

using tv::TheStore;

extern "C" {

int32_t GetInAirFromTo_TVTK(int32_t track, int32_t segment, double /*speedKmh*/, int32_t* from,
                            int32_t* to) {
  return tv::InAirFromTo(TheStore(), track, segment, from, to);
}

int32_t GetAirtime_TVTK(int32_t track, int32_t segment, double /*speedKmh*/) {
  return tv::Airtime(TheStore(), track, segment);
}

int32_t RemoveStoppingData_TVTK(int32_t track) {
  try {
    return tv::RemoveStoppingData(TheStore(), track);
  } catch (...) {
    return 0;
  }
}

void GetAutoScaleValue_TVTK(double* west, double* north, double* east, double* south,
                            double* altMax, double* altMin) {
  const tv::DataExtent e = tv::AutoScaleValue(TheStore());
  if (west) *west = e.west;
  if (north) *north = e.north;
  if (east) *east = e.east;
  if (south) *south = e.south;
  if (altMax) *altMax = e.altMax;
  if (altMin) *altMin = e.altMin;
}

}  // extern "C"
