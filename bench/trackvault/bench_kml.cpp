// KML export of a 360,000-point track: bytes of document written per second.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_text_common.h"
#include "tv/testsupport.h"

namespace {

// Empties the store first, so the file written holds only the bench flight; each iteration
// overwrites the same path.
void BM_WriteKmlTrack(benchmark::State& state) {
  DeleteTrackAll_TVTK();
  bench::AddBenchFlight();
  tv::test::TempDir dir;
  const std::string path = dir.file("flight.kml");
  for (auto _ : state) {
    if (WriteKMLFile_TVTK(path.c_str(), TVTK_KIND_TRACKS) != 1) state.SkipWithError("write failed");
  }
  // The size of the last file written is counted for every iteration.
  const auto bytes = static_cast<int64_t>(std::filesystem::file_size(path));
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["points"] = bench::kBenchPoints;
  DeleteTrackAll_TVTK();
}
// Real time is reported, so time spent waiting on the file writes counts too.
BENCHMARK(BM_WriteKmlTrack)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
