// The IGC reader: every line of the input through ParseLine, the input as a
// file through the import, and the imported track through the export.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_input_file.h"
#include "igc/igc_reader.h"
#include "trackvault/trackvault.h"

namespace {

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::InputFile file;
  PlatformSetMessageHandler(Silent, nullptr);
  ParseEveryLine(std::string_view(reinterpret_cast<const char*>(data), size));
  DeleteTrackAll_TVTK();
  if (ReadIGCFile_TVTK(file.Write(data, size).c_str(), TVTK_KIND_TRACKS) == 1) {
    const int32_t points = GetTrackDataCount_TVTK(0);
    if (points < 1 || static_cast<size_t>(points) > size / 24 + 1) __builtin_trap();
    if (WriteIGCFile_TVTK(file.Path("out.igc").c_str(), TVTK_KIND_TRACKS, "ID", "WGS-1984") != 1)
      __builtin_trap();
  }
  DeleteTrackAll_TVTK();
  return 0;
}
