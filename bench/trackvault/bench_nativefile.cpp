// Save and load of a store of 10 tracks x 36,000 points against one plain
// write and one plain read of the same number of bytes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "nativefile/native_file.h"
#include "store/track_store.h"
#include "tv/testsupport.h"

namespace {

constexpr int kTracks = 10;
constexpr int kPoints = 36000;  // ten hours of 1-second fixes

// A store of circling flights with 1-second fixes.
void FillStore(tv::TrackStore& store) {
  store.AddTrack(kTracks);
  for (int t = 0; t < kTracks; ++t) {
    store.AllocateTrackDataBuffer(t, kPoints);
    for (int p = 0; p < kPoints; ++p) {
      const double a = p * 0.05;
      store.SetTrackPosition(t, p, 1, 46.0 + 0.001 * std::sin(a) + p * 1e-6,
                             8.0 + 0.001 * std::cos(a) + t * 0.01, 1500 + 100 * std::sin(a * 0.1));
      store.SetTrackUnixUTC(t, p, 1500000000 + p);
    }
    store.UpdateDistance(t, 0.0);
  }
}

struct Fixture {
  Fixture() {
    FillStore(store);
    path = dir.file("bench.tvk");
    tv::native::SaveNativeFile(store, path.c_str());
    bytes = tv::test::ReadFile(path);
  }
  tv::test::TempDir dir;
  tv::TrackStore store;
  std::string path;
  std::string bytes;
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

void BM_SaveNativeFile(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state)
    benchmark::DoNotOptimize(tv::native::SaveNativeFile(f.store, f.path.c_str()));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes.size()));
}

void BM_PlainWrite(benchmark::State& state) {
  Fixture& f = Shared();
  const std::string plain = f.dir.file("plain.bin");
  for (auto _ : state) {
    const int fd = ::open(plain.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    benchmark::DoNotOptimize(::write(fd, f.bytes.data(), f.bytes.size()));
    ::close(fd);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes.size()));
}

void BM_LoadNativeFile(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    tv::TrackStore loaded;
    benchmark::DoNotOptimize(tv::native::LoadNativeFile(loaded, f.path.c_str()));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes.size()));
}

// The load with the deferred distance pass: one distance per track.
void BM_LoadThenFirstDistance(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    tv::TrackStore loaded;
    tv::native::LoadNativeFile(loaded, f.path.c_str());
    for (int t = 0; t < loaded.GetTrackCount(); ++t) {
      benchmark::DoNotOptimize(loaded.TrackDistance(t, 0, kPoints - 1));
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes.size()));
}

void PlainRead(const std::string& path, char* buffer, size_t size) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  benchmark::DoNotOptimize(::read(fd, buffer, size));
  ::close(fd);
}

// The baseline: one read into fresh memory, as a loader that keeps the bytes
// must do.
void BM_PlainRead(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    std::unique_ptr<char[]> buffer(new char[f.bytes.size()]);
    PlainRead(f.path, buffer.get(), f.bytes.size());
    benchmark::DoNotOptimize(buffer.get());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes.size()));
}

// For reference: one read into a buffer allocated once and already faulted in.
void BM_PlainReadPrefaulted(benchmark::State& state) {
  Fixture& f = Shared();
  std::vector<char> buffer(f.bytes.size());
  for (auto _ : state) PlainRead(f.path, buffer.data(), buffer.size());
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes.size()));
}

BENCHMARK(BM_SaveNativeFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadNativeFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadThenFirstDistance)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainReadPrefaulted)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
