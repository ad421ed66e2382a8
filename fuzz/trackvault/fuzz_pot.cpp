// The POT reader on arbitrary bytes: every line through ParsePotLine, then
// the whole input as a file read as tracks, waypoints or routes into the
// store, written back and exported, so what a damaged file puts into the
// store also goes through the writers.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "kml/kml_writer.h"
#include "pot/pot_file.h"
#include "pot/pot_line.h"
#include "span/flight_span.h"
#include "store/track_store.h"
#include "trackvault/trackvault.h"
#include "tv/platform.h"

namespace {

std::string MakeTempFile() {
  char path[512];
  const int fd = PlatformTempFile(nullptr, "fuzzpot", path, sizeof path);
  if (fd < 0) return {};
  ::close(fd);
  return path;
}

const std::string& InputPath() {
  static const std::string path = MakeTempFile();
  return path;
}
const std::string& OutputPath() {
  static const std::string path = MakeTempFile();
  return path;
}

void ParseLines(std::string_view text) {
  tv::PotRecord rec;
  tv::PotDateCache dates;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    tv::ParsePotLine(text.substr(0, end), rec, &dates);
    if (rec.hasText) (void)tv::SplitPotText(rec.text);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ParseLines(text);
  if (InputPath().empty() || OutputPath().empty()) return 0;
  FILE* f = std::fopen(InputPath().c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  tv::TrackStore& store = tv::TheStore();
  constexpr int32_t kKinds[] = {TVTK_KIND_TRACKS, TVTK_KIND_WAYPOINTS, TVTK_KIND_ROUTES};
  for (int32_t kind : kKinds) tv::ReadPotFile(store, InputPath().c_str(), kind);
  const bool has[] = {store.GetTrackCount() > 0, store.GetWaypointCount() > 0,
                      store.GetRouteCount() > 0};
  for (size_t k = 0; k < std::size(kKinds); ++k) {
    if (!has[k]) continue;
    tv::WritePotFile(store, OutputPath().c_str(), kKinds[k], tv::PotDatum{});
    tv::WriteKmlFile(store, OutputPath().c_str(), kKinds[k]);
  }
  for (int32_t t = 0; t < store.GetTrackCount(); ++t) {
    (void)tv::Airtime(store, t, 1);
    tv::RemoveStoppingData(store, t);
  }
  (void)tv::AutoScaleValue(store);
  store.DeleteTrackAll();
  store.DeleteWaypointAll();
  store.DeleteRouteAll();
  return 0;
}
