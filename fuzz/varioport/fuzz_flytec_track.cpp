// The track download over any IGC text an instrument sends: written to the
// transfer file, read back by lines, the first run of B records kept.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz_flytec_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Answering answering(data, size);
  tv::varioport::FlytecDevice& device = answering.device();
  const char* path = fuzz::TransferFile().c_str();
  const bool found = device.DownloadTrack(path);
  fuzz::Check(found == (device.FixCount() > 0));
  // No more fixes than lines, each from a record of at least 24 bytes; the
  // positions within what two and three digits of degrees can write.
  const size_t lines = static_cast<size_t>(std::count(data, data + size, uint8_t{'\n'})) + 1;
  fuzz::Check(static_cast<size_t>(device.FixCount()) <= std::min(lines, size / 24));
  fuzz::Check(found == !device.TrackNameText().empty());
  for (const tv::varioport::TrackFix& f : device.Fixes()) {
    fuzz::Check(f.latitude >= -101.0 && f.latitude <= 101.0);
    fuzz::Check(f.longitude >= -1001.0 && f.longitude <= 1001.0);
  }
  return 0;
}
