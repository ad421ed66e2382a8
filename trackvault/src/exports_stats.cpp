// Exports of the timezone offset and the track statistics, each inside the
// export guard.
#include "store/track_store.h"
#include "trackvault/trackvault.h"
#include "tv/export_guard.h"

using tv::Guarded;
using tv::TheStore;

extern "C" {

int32_t GetTimezoneOffset_TVTK(void) {
  // Returns the offset the store currently holds. 0 is also what a failed call gives, so the two
  // look the same.
  return Guarded(0, [] { return TheStore().GetTimezoneOffset(); });
}
int32_t SetTimezoneOffset_TVTK(int32_t offsetSeconds) {
  // offsetSeconds goes to the store unchanged, with no range check at this level.
  return Guarded(0, [&] { return TheStore().SetTimezoneOffset(offsetSeconds); });
}

int32_t UpdateDistance_TVTK(int32_t track, double radiusReduction) {
  return Guarded(0, [&] { return TheStore().UpdateDistance(track, radiusReduction); });
}
double GetTrackDistance_TVTK(int32_t track, int32_t from, int32_t to) {
  // With -1.0 as the fallback, a failed call stays distinct from a real distance of 0.
  return Guarded(-1.0, [&] { return TheStore().TrackDistance(track, from, to); });
}
int16_t GetTrackDirection_TVTK(int32_t track, int32_t point) {
  // Writing int16_t{0} gives the fallback the export's own return type.
  return Guarded(int16_t{0}, [&] { return TheStore().GetTrackDirection(track, point); });
}
int32_t GetElapsedTime_TVTK(int32_t track, int32_t from, int32_t to) {
  // -1 marks a failed call here too, distinct from an elapsed time or point index of 0.
  return Guarded(-1, [&] { return TheStore().ElapsedTime(track, from, to); });
}
int32_t GetTrackDataPtr_by_time_TVTK(int32_t track, int32_t unixSeconds) {
  return Guarded(-1, [&] { return TheStore().GetTrackDataPtr_by_time(track, unixSeconds); });
}

}  // extern "C"
