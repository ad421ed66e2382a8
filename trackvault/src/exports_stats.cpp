// Exports of the timezone offset and the track statistics.
#include "store/track_store.h"
#include "trackvault/trackvault.h"

using tv::TheStore;

extern "C" {

int32_t GetTimezoneOffset_TVTK(void) { return TheStore().GetTimezoneOffset(); }
int32_t SetTimezoneOffset_TVTK(int32_t offsetSeconds) {
  return TheStore().SetTimezoneOffset(offsetSeconds);
}

int32_t UpdateDistance_TVTK(int32_t track, double radiusReduction) {
  return TheStore().UpdateDistance(track, radiusReduction);
}
double GetTrackDistance_TVTK(int32_t track, int32_t from, int32_t to) {
  return TheStore().TrackDistance(track, from, to);
}
int16_t GetTrackDirection_TVTK(int32_t track, int32_t point) {
  return TheStore().GetTrackDirection(track, point);
}
int32_t GetElapsedTime_TVTK(int32_t track, int32_t from, int32_t to) {
  return TheStore().ElapsedTime(track, from, to);
}
int32_t GetTrackDataPtr_by_time_TVTK(int32_t track, int32_t unixSeconds) {
  return TheStore().GetTrackDataPtr_by_time(track, unixSeconds);
}

}  // extern "C"
