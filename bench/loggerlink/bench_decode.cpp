// Decoding of a SkyTraq log image into points, in records a second: a
// 64-sector log of a one-second flight (one full record and 509 compact
// records a sector), and its parts, the earth-centred to geodetic step and
// the record reader alone.
#include <benchmark/benchmark.h>

#include <vector>

#include "ecef_geodetic.h"
#include "glide_fixes.h"
#include "log_decode.h"
#include "skytraq_sim/log_encode.h"

namespace {

using tv::loggerlink::DecodedLog;
using tv::loggerlink::kSectorSize;

constexpr int32_t kSectors = 64;

// The glide filling the log.
std::vector<uint8_t> FlightImage() {
  const int32_t n = kSectors * (1 + (kSectorSize - 18) / 8);
  auto image = skytraq_sim::EncodeLog(bench_loggerlink::GlideFixes(n, 0.05));
  image.resize(static_cast<size_t>(kSectors) * kSectorSize, 0xFF);
  return image;
}

void BM_DecodeImage(benchmark::State& state) {
  const std::vector<uint8_t> image = FlightImage();
  DecodedLog log;
  log.points.reserve(static_cast<size_t>(kSectors) * tv::loggerlink::kPointsPerSector);
  size_t records = 0;
  for (auto _ : state) {
    log.points.clear();
    log.poiList.clear();
    records += static_cast<size_t>(tv::loggerlink::DecodeImage(image.data(), kSectors, log));
    benchmark::DoNotOptimize(log.points.data());
  }
  state.counters["records"] =
      benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeImage)->Unit(benchmark::kMicrosecond);

void BM_EcefToGeodetic(benchmark::State& state) {
  int32_t x = 4300000, y = 850000, z = 4650000;
  double lat, lon, h;
  for (auto _ : state) {
    tv::loggerlink::EcefToGeodetic(x, y, z, &lat, &lon, &h);
    benchmark::DoNotOptimize(lat);
    benchmark::DoNotOptimize(lon);
    benchmark::DoNotOptimize(h);
    ++x;
    --z;
  }
  state.counters["records"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EcefToGeodetic);

}  // namespace

BENCHMARK_MAIN();
