// IGC import: the reader's fixes become one new track of the store, written
// straight into the track's points as they are parsed.
#include <cstddef>
#include <string_view>

#include "igc/igc_file.h"
#include "igc/igc_reader.h"

namespace tv::igc {

namespace {

constexpr const char* kTrackName = "IGC TRACK";

// A reader whose fixes fill the points of a new last track of the store.
class TrackFiller : public IgcReader {
 public:
  explicit TrackFiller(TrackStore& store) : store_(store), offset_(store.GetTimezoneOffset()) {}

  // Index of the track being filled, -1 before Load made it.
  int32_t track() const { return track_; }
  int32_t count() const { return count_; }
  int16_t lastSegment() const { return lastSegment_; }

 protected:
  bool ReserveFixes(size_t capacity) override {
    if (capacity == 0 || capacity > static_cast<size_t>(INT32_MAX)) return false;
    if (!store_.AddTrack(1)) return false;
    track_ = store_.GetTrackCount() - 1;
    points_ = store_.AllocateTrackDataToFill(track_, static_cast<int32_t>(capacity));
    capacity_ = points_ ? static_cast<int32_t>(capacity) : 0;
    return points_ != nullptr;
  }

  void AddFix(const IgcFix& fix) override {
    if (count_ >= capacity_) return;  // the file grew after it was measured
    TrackData& p = points_[count_++];
    p = TrackData{};
    p.latitude = fix.latitude;
    p.longitude = fix.longitude;
    p.altitude = static_cast<float>(fix.altitude);
    p.time = fix.time - static_cast<uint32_t>(offset_);
    p.segment = fix.segment;
    lastSegment_ = fix.segment;
  }

 private:
  TrackStore& store_;
  int32_t offset_;
  int32_t track_ = -1;
  TrackData* points_ = nullptr;
  int32_t capacity_ = 0;
  int32_t count_ = 0;
  int16_t lastSegment_ = 1;
};

// Any fix at all, for a kind the store does not take from IGC files.
int32_t HasFixes(const char* path) {
  IgcReader reader;
  return reader.Load(path) && reader.GetFixCount() > 0 ? 1 : 0;
}

}  // namespace

int32_t ReadIgcFile(TrackStore& store, const char* path, int32_t kind) {
  if (kind != TVTK_KIND_TRACKS) return HasFixes(path);
  // The new track goes again unless the import completes, also when memory
  // runs out half way (std::bad_alloc goes on).
  UndoUnlessKept undo(store);
  TrackFiller filler(store);
  if (!filler.Load(path) || filler.count() == 0) return 0;
  const int32_t track = filler.track();
  store.TrimTrackData(track, filler.count());
  store.SetTrackName(track, kTrackName);
  store.SetTrackSegmentCount(track, filler.lastSegment());
  store.UpdateDistance(track, 0.0);
  undo.Keep();
  return 1;
}

}  // namespace tv::igc
