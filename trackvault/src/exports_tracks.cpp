// Exports of the tracks and segments: thin calls of the store.
#include "store/track_store.h"
#include "trackvault/trackvault.h"

using tv::TheStore;

namespace {
// Buffer of the string getters: at most 126 characters of stored text.
constexpr int32_t kStringBufferSize = 128;
}  // namespace

extern "C" {

int32_t GetTrackCount_TVTK(void) { return TheStore().GetTrackCount(); }
int32_t AddTrack_TVTK(int32_t count) { return TheStore().AddTrack(count); }
void DeleteTrackAll_TVTK(void) { TheStore().DeleteTrackAll(); }
int32_t DeleteTrack_TVTK(int32_t track) { return TheStore().DeleteTrack(track); }

int32_t AllocateTrackDataBuffer_TVTK(int32_t track, int32_t pointCount) {
  return TheStore().AllocateTrackDataBuffer(track, pointCount);
}

int32_t SetTrackName_TVTK(int32_t track, const char* name) {
  return TheStore().SetTrackName(track, name);
}

void GetTrackName_TVTK(int32_t track, OleStr* out) {
  if (!out) return;
  char buffer[kStringBufferSize] = {};
  TheStore().GetTrackName(track, buffer, kStringBufferSize);
  *out = OleStrFromAnsi(buffer, kStringBufferSize);
}

int32_t GetTrackDataCount_TVTK(int32_t track) { return TheStore().GetTrackDataCount(track); }
int32_t GetTrackSegmentCount_TVTK(int32_t track) { return TheStore().GetTrackSegmentCount(track); }

int32_t SetTrackPosition_TVTK(int32_t track, int32_t point, int16_t segment, double latitude,
                              double longitude, double altitude) {
  return TheStore().SetTrackPosition(track, point, segment, latitude, longitude, altitude);
}

int32_t GetTrackPosition_TVTK(int32_t track, int32_t point, double* latitude, double* longitude,
                              double* altitude) {
  return TheStore().GetTrackPosition(track, point, latitude, longitude, altitude);
}

int32_t SetTrackUnixUTC_TVTK(int32_t track, int32_t point, int32_t unixSeconds) {
  return TheStore().SetTrackUnixUTC(track, point, unixSeconds);
}
int32_t GetTrackUnixUTC_TVTK(int32_t track, int32_t point) {
  return TheStore().GetTrackUnixUTC(track, point);
}
int32_t SetTrackGarminUTC_TVTK(int32_t track, int32_t point, uint32_t garminSeconds) {
  return TheStore().SetTrackGarminUTC(track, point, garminSeconds);
}
uint32_t GetTrackGarminUTC_TVTK(int32_t track, int32_t point) {
  return TheStore().GetTrackGarminUTC(track, point);
}

int32_t GetTrackSegment_TVTK(int32_t track, int32_t segment, int32_t* first, int32_t* last) {
  return TheStore().GetTrackSegment(track, segment, first, last);
}
int32_t GetTrackSegmentDataCount_TVTK(int32_t track, int32_t segment) {
  return TheStore().GetTrackSegmentDataCount(track, segment);
}
int32_t MergeTrackSegment_TVTK(int32_t track, int32_t segment) {
  return TheStore().MergeTrackSegment(track, segment);
}
int32_t DeleteTrackSegment_TVTK(int32_t track, int32_t segment) {
  return TheStore().DeleteTrackSegment(track, segment);
}
int32_t ConvertTrackDno_to_SegmentDno_TVTK(int32_t track, int32_t point, int32_t* segment,
                                           int32_t* indexInSegment) {
  return TheStore().ConvertTrackDno_to_SegmentDno(track, point, segment, indexInSegment);
}
int32_t ConvertSegmentDno_to_TrackDno_TVTK(int32_t track, int32_t segment, int32_t indexInSegment,
                                           int32_t* point) {
  return TheStore().ConvertSegmentDno_to_TrackDno(track, segment, indexInSegment, point);
}

}  // extern "C"
