// Exports of the tracks and segments: thin calls of the store, each inside
// the export guard.
#include "exports_text.h"
#include "store/track_store.h"
#include "trackvault/trackvault.h"

using tv::Guarded;
using tv::TheStore;

extern "C" {

int32_t GetTrackCount_TVTK(void) {
  // Every export here works on the single store from TheStore(). Track, segment and point numbers
  // are passed to it unchecked, so any range checking happens inside the store.
  return Guarded(0, [] { return TheStore().GetTrackCount(); });
}
int32_t AddTrack_TVTK(int32_t count) {
  return Guarded(0, [&] { return TheStore().AddTrack(count); });
}
void DeleteTrackAll_TVTK(void) {
  // There is no result to report, so the guard's form without a fallback value is used.
  Guarded([] { TheStore().DeleteTrackAll(); });
}
int32_t DeleteTrack_TVTK(int32_t track) {
  return Guarded(0, [&] { return TheStore().DeleteTrack(track); });
}

int32_t AllocateTrackDataBuffer_TVTK(int32_t track, int32_t pointCount) {
  return Guarded(0, [&] { return TheStore().AllocateTrackDataBuffer(track, pointCount); });
}

int32_t SetTrackName_TVTK(int32_t track, const char* name) {
  return Guarded(0, [&] { return TheStore().SetTrackName(track, name); });
}

void GetTrackName_TVTK(int32_t track, OleStr* out) {
  // HandOutText reads the name into a zeroed 128-byte buffer and converts it. A null out makes the
  // call do nothing, and a failed read or conversion leaves *out as an empty string.
  tv::HandOutText(
      out, [&](char* buffer, int32_t size) { TheStore().GetTrackName(track, buffer, size); });
}

int32_t GetTrackDataCount_TVTK(int32_t track) {
  // 0 is both the fallback and the count of a track with no points, so callers cannot tell the two
  // apart.
  return Guarded(0, [&] { return TheStore().GetTrackDataCount(track); });
}
int32_t GetTrackSegmentCount_TVTK(int32_t track) {
  return Guarded(0, [&] { return TheStore().GetTrackSegmentCount(track); });
}

int32_t SetTrackPosition_TVTK(int32_t track, int32_t point, int16_t segment, double latitude,
                              double longitude, double altitude) {
  // Here segment is an int16_t, while the segment getters below take int32_t.
  return Guarded(0, [&] {
    return TheStore().SetTrackPosition(track, point, segment, latitude, longitude, altitude);
  });
}

int32_t GetTrackPosition_TVTK(int32_t track, int32_t point, double* latitude, double* longitude,
                              double* altitude) {
  return Guarded(
      0, [&] { return TheStore().GetTrackPosition(track, point, latitude, longitude, altitude); });
}

int32_t SetTrackUnixUTC_TVTK(int32_t track, int32_t point, int32_t unixSeconds) {
  return Guarded(0, [&] { return TheStore().SetTrackUnixUTC(track, point, unixSeconds); });
}
int32_t GetTrackUnixUTC_TVTK(int32_t track, int32_t point) {
  // A failed call gives kGarminEpochUnix as its Unix time, not 0.
  return Guarded(tv::kGarminEpochUnix, [&] { return TheStore().GetTrackUnixUTC(track, point); });
}
int32_t SetTrackGarminUTC_TVTK(int32_t track, int32_t point, uint32_t garminSeconds) {
  return Guarded(0, [&] { return TheStore().SetTrackGarminUTC(track, point, garminSeconds); });
}
uint32_t GetTrackGarminUTC_TVTK(int32_t track, int32_t point) {
  // The braced uint32_t{...} compiles only if kGarminEpochUnix fits in uint32_t without narrowing.
  // The fallback therefore keeps the same constant as the Unix getter.
  return Guarded(uint32_t{tv::kGarminEpochUnix},
                 [&] { return TheStore().GetTrackGarminUTC(track, point); });
}

int32_t GetTrackSegment_TVTK(int32_t track, int32_t segment, int32_t* first, int32_t* last) {
  // first and last are output pointers that the store fills with the segment's point range.
  return Guarded(0, [&] { return TheStore().GetTrackSegment(track, segment, first, last); });
}
int32_t GetTrackSegmentDataCount_TVTK(int32_t track, int32_t segment) {
  return Guarded(0, [&] { return TheStore().GetTrackSegmentDataCount(track, segment); });
}
int32_t MergeTrackSegment_TVTK(int32_t track, int32_t segment) {
  return Guarded(0, [&] { return TheStore().MergeTrackSegment(track, segment); });
}
int32_t DeleteTrackSegment_TVTK(int32_t track, int32_t segment) {
  return Guarded(0, [&] { return TheStore().DeleteTrackSegment(track, segment); });
}
int32_t ConvertTrackDno_to_SegmentDno_TVTK(int32_t track, int32_t point, int32_t* segment,
                                           int32_t* indexInSegment) {
  // Maps a track-wide point number to its segment and its position inside that segment. The export
  // below maps the other way.
  return Guarded(0, [&] {
    return TheStore().ConvertTrackDno_to_SegmentDno(track, point, segment, indexInSegment);
  });
}
int32_t ConvertSegmentDno_to_TrackDno_TVTK(int32_t track, int32_t segment, int32_t indexInSegment,
                                           int32_t* point) {
  return Guarded(0, [&] {
    return TheStore().ConvertSegmentDno_to_TrackDno(track, segment, indexInSegment, point);
  });
}

}  // extern "C"
