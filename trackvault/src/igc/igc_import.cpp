// IGC import: the reader's fixes become one new track of the store.
#include <string_view>

#include "igc/IgcReader.h"
#include "igc/igc_file.h"

namespace tv::igc {

namespace {

constexpr const char* kTrackName = "IGC TRACK";

void FillPoints(const IgcReader& reader, int32_t timezoneOffset, TrackData* points) {
  for (const IgcFix& fix : reader.fixes()) {
    TrackData& p = *points++;
    p.latitude = fix.latitude;
    p.longitude = fix.longitude;
    p.altitude = static_cast<float>(fix.altitude);
    p.time = fix.time - static_cast<uint32_t>(timezoneOffset);
    p.segment = fix.segment;
  }
}

}  // namespace

int32_t ReadIgcFile(TrackStore& store, const char* path, int32_t kind) {
  IgcReader reader;
  if (!reader.Load(path) || reader.GetFixCount() == 0) return 0;
  if (kind != kKindTracks) return 1;
  if (!store.AddTrack(1)) return 0;
  const int32_t track = store.GetTrackCount() - 1;
  const int32_t count = reader.GetFixCount();
  if (!store.AllocateTrackDataBuffer(track, count)) {
    store.DeleteTrack(track);
    return 0;
  }
  store.SetTrackName(track, kTrackName);
  FillPoints(reader, store.GetTimezoneOffset(), store.GetTrackPoints(track));
  store.SetTrackSegmentCount(track, reader.fixes().back().segment);
  store.UpdateDistance(track, 0.0);
  return 1;
}

}  // namespace tv::igc
