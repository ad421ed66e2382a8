// The IGC reader: every line of the input through ParseLine, the input as a
// file through the import, and the imported track through the export and the
// import again, which must give every time back whenever the date lines can
// carry it (2000 to 2037, the store's 32-bit Unix time).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_input_file.h"
#include "igc/igc_reader.h"
#include "trackvault/trackvault.h"

namespace {

// 2000-01-01 00:00:00 UTC (Unix seconds): the two-digit years of date
// lines start there.
constexpr int32_t kFirstWritableTime = 946684800;

void Silent(const char*, const char*, void*) {}

void ParseEveryLine(std::string_view text) {
  tv::igc::IgcReader reader;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const int32_t kind = reader.ParseLine(text.substr(start, end - start));
    if (kind < 0 || kind > 3) __builtin_trap();
    start = end + 1;
  }
}

// The export of track 0 at `path` reads back with its times, when every
// point's time and position fit the fixed columns of the records (the
// reader takes latitudes to 99 degrees 99.999 minutes, beyond any position).
void CheckTimesReadBack(const std::string& path) {
  const int32_t points = GetTrackDataCount_TVTK(0);
  for (int32_t p = 0; p < points; ++p) {
    double lat = 0, lon = 0, alt = 0;
    GetTrackPosition_TVTK(0, p, &lat, &lon, &alt);
    if (std::fabs(lat) >= 99.0 || std::fabs(lon) >= 999.0) return;
    if (GetTrackUnixUTC_TVTK(0, p) < kFirstWritableTime) return;
  }
  if (ReadIGCFile_TVTK(path.c_str(), TVTK_KIND_TRACKS) != 1) __builtin_trap();
  if (GetTrackDataCount_TVTK(1) != points) __builtin_trap();
  for (int32_t p = 0; p < points; ++p) {
    if (GetTrackUnixUTC_TVTK(0, p) != GetTrackUnixUTC_TVTK(1, p)) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::InputFile file;
  PlatformSetMessageHandler(Silent, nullptr);
  ParseEveryLine(std::string_view(reinterpret_cast<const char*>(data), size));
  DeleteTrackAll_TVTK();
  SetTimezoneOffset_TVTK(PlatformTimezoneBias());
  if (ReadIGCFile_TVTK(file.Write(data, size).c_str(), TVTK_KIND_TRACKS) == 1) {
    const int32_t points = GetTrackDataCount_TVTK(0);
    if (points < 1 || static_cast<size_t>(points) > size / 24 + 1) __builtin_trap();
    const std::string out = file.Path("out.igc");
    if (WriteIGCFile_TVTK(out.c_str(), TVTK_KIND_TRACKS, "ID", "WGS-1984") != 1) __builtin_trap();
    CheckTimesReadBack(out);
  }
  DeleteTrackAll_TVTK();
  return 0;
}
