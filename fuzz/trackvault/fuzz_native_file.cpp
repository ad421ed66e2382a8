// Loads arbitrary bytes as a native track file image, asks for distances
// (computed on first use after a load), then writes the store back out, as
// Load_TVTK and Save_TVTK do with files.
#include <cstddef>
#include <cstdint>

#include "nativefile/native_file.h"
#include "store/track_store.h"

namespace {

// A sink that only counts the bytes.
class CountingSink : public tv::native::ByteSink {
 public:
  bool Write(const void*, size_t size) override {
    total += size;
    return true;
  }
  size_t total = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tv::TrackStore store;
  if (tv::native::LoadNativeBytes(store, data, size) != 1) return 0;
  for (int32_t t = 0; t < store.GetTrackCount(); ++t) {
    store.GetTrackDataPtr_by_time(t, 700000000);
    int32_t first, last;
    store.GetTrackSegment(t, 1, &first, &last);
    // The distances the load left to compute, before and after points move.
    store.TrackDistance(t, 0, store.GetTrackDataCount(t) - 1);
    if (t % 2 == 1) store.DeleteTrackSegment(t, 1);
  }
  CountingSink sink;
  tv::native::WriteNativeFile(store, sink);
  return 0;
}
