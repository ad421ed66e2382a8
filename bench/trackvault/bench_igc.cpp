// IGC import speed: ReadIGCFile_TVTK of a 360,000-fix flight (100 hours at
// one fix a second), distances and directions included, in bytes of file per
// second; next to one plain read of the same file for scale.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "igc/igc_format.h"
#include "trackvault/trackvault.h"
#include "tv/testsupport.h"

namespace {

constexpr int kFixes = 360000;

// A flight of straight glides and circles drifting east, one fix a second,
// written as a flight recorder writes it: headers, then B records with CR LF.
std::string GeneratedFlight() {
  std::string text =
      "AXXX001 GENERATED\r\nHFDTEDATE:120726,01\r\nHFDTM100GPSDATUM:WGS-1984\r\n"
      "I023636LAD3737LOD\r\n";
  text.reserve(static_cast<size_t>(kFixes) * 40 + 200);
  double lat = 47.0, lon = 11.0, alt = 1500.0;
  char line[tv::igc::kRecordBufferSize];
  for (int i = 0; i < kFixes; ++i) {
    const bool circling = (i / 300) % 2 == 1;
    const double heading = circling ? i * (2 * M_PI / 22.0) : 1.0;  // radians
    lat += 10.0 / 111000.0 * std::cos(heading);
    lon += 10.0 / 76000.0 * std::sin(heading) + 5.0 / 76000.0;
    alt += circling ? 1.5 : -1.0;
    if (alt < 500) alt = 2500;
    tv::igc::FormatBRecord((36000 + i) % 86400, lat, lon, alt, line);
    text += line;
    text += "12\r\n";  // the LAD/LOD extension digits
  }
  return text;
}

class IgcFile {
 public:
  IgcFile() : path_(dir_.write("flight.igc", GeneratedFlight())) {}
  const std::string& path() const { return path_; }
  int64_t bytes() const { return static_cast<int64_t>(tv::test::ReadFile(path_).size()); }

 private:
  tv::test::TempDir dir_;
  std::string path_;
};

IgcFile& File() {
  static IgcFile file;
  return file;
}

void BM_ReadIGCFile(benchmark::State& state) {
  const std::string& path = File().path();
  for (auto _ : state) {
    DeleteTrackAll_TVTK();
    if (ReadIGCFile_TVTK(path.c_str(), TVTK_KIND_TRACKS) != 1 ||
        GetTrackDataCount_TVTK(0) != kFixes) {
      state.SkipWithError("import failed");
      break;
    }
  }
  DeleteTrackAll_TVTK();
  state.SetBytesProcessed(state.iterations() * File().bytes());
}
BENCHMARK(BM_ReadIGCFile)->Unit(benchmark::kMillisecond);

void BM_PlainRead(benchmark::State& state) {
  const std::string& path = File().path();
  std::vector<char> buffer(static_cast<size_t>(File().bytes()));
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    const size_t n = f ? std::fread(buffer.data(), 1, buffer.size(), f) : 0;
    if (f) std::fclose(f);
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(state.iterations() * File().bytes());
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
