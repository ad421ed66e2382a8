// POT import of a 360,000-point track file, distances included: bytes of
// file read per second.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_text_common.h"
#include "tv/testsupport.h"

namespace {

void BM_ReadPotTrack(benchmark::State& state) {
  DeleteTrackAll_TVTK();
  bench::AddBenchFlight();
  tv::test::TempDir dir;
  const std::string path = dir.file("flight.pot");
  // The file is written once, outside the timed loop, from a store holding only the bench flight;
  // the store is then emptied so the first read starts from nothing.
  if (WritePOTFile_TVTK(path.c_str(), TVTK_KIND_TRACKS, "WGS 84", "WGS 84", 0, 0, 0, 0, 0) != 1) {
    state.SkipWithError("write failed");
    return;
  }
  DeleteTrackAll_TVTK();
  for (auto _ : state) {
    if (ReadPOTFile_TVTK(path.c_str(), TVTK_KIND_TRACKS) != 1) state.SkipWithError("read failed");
    // Clearing the store after each read is kept out of the measured time, so only the import is
    // timed and every read starts with an empty store.
    state.PauseTiming();
    DeleteTrackAll_TVTK();
    state.ResumeTiming();
  }
  const auto bytes = static_cast<int64_t>(std::filesystem::file_size(path));
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["points"] = bench::kBenchPoints;
}
BENCHMARK(BM_ReadPotTrack)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each iteration rewrites the same file; the byte count taken after the loop is the size of that
// last write.
void BM_WritePotTrack(benchmark::State& state) {
  DeleteTrackAll_TVTK();
  bench::AddBenchFlight();
  tv::test::TempDir dir;
  const std::string path = dir.file("flight.pot");
  for (auto _ : state) {
    if (WritePOTFile_TVTK(path.c_str(), TVTK_KIND_TRACKS, "WGS 84", "WGS 84", 0, 0, 0, 0, 0) != 1) {
      state.SkipWithError("write failed");
    }
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(path)));
  DeleteTrackAll_TVTK();
}
BENCHMARK(BM_WritePotTrack)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
