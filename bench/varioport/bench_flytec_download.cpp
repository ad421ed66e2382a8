// Downloads from the instrument simulator at 57600 baud over the real
// termios port, against the time the answer's bytes take on the wire plus
// the waits the protocol sets: the pause after the request, and the
// timeout of the last block, which ends the answer. "ratio" is the elapsed
// time over that sum.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "flytec_device.h"
#include "flytec_sim/flytec_sim.h"
#include "sim_pty/served.h"
#include "tv/platform.h"

namespace {

using tv::varioport::FlytecDevice;

constexpr int16_t kPort = 1;
constexpr int kFixes = 900;  // 15 minutes at a fix a second: 33 kB

// Waits of the protocol, in seconds: the pause after the request, and the
// read timeout of the last block (10 ms a byte and 200 ms).
constexpr double kSettle = FlytecDevice::kRequestSettleMs / 1000.0;
double BlockTimeout(int32_t block) {
  return (10.0 * block + 200.0) / 1000.0;
}

double WireSeconds(double bytes) {
  return bytes * sim::kBitsPerByte / tv::varioport::kFlytecBaud;
}

// A flight of kFixes fixes a second apart.
std::string FlightText() {
  std::string igc = "HFDTE150721\r\n";
  char line[64];
  for (int i = 0; i < kFixes; ++i) {
    const int s = 43200 + i;
    const int lat = 30000 + static_cast<int>(3000 * std::sin(i * 0.01));
    const int lon = 12000 + static_cast<int>(3000 * std::cos(i * 0.01));
    std::snprintf(line, sizeof line, "B%02d%02d%02d46%05dN007%05dEA%05d%05d\r\n", s / 3600,
                  s / 60 % 60, s % 60, lat, lon, 1500 + i % 700, 1550 + i % 700);
    igc += line;
  }
  return igc;
}

// The simulator serving on a thread, mapped to kPort.
struct Served : sim::Served<flytec_sim::FlytecSim> {
  explicit Served(flytec_sim::SimConfig config)
      : sim::Served<flytec_sim::FlytecSim>(std::move(config), kPort) {}
};

void Report(benchmark::State& state, double elapsed, double wire, double waits) {
  const double runs = static_cast<double>(state.iterations());
  state.counters["wire_ms"] = wire * 1000;
  state.counters["waits_ms"] = waits * 1000;
  state.counters["ratio"] = elapsed / runs / (wire + waits);
}

void BM_DownloadTrack(benchmark::State& state) {
  flytec_sim::SimConfig config;
  config.flights = {flytec_sim::MakeFlight(FlightText())};
  const double answerBytes = static_cast<double>(config.flights[0].igc.size());
  Served served(std::move(config));
  FlytecDevice device;
  char path[4096];
  const int fd = PlatformTempFile(nullptr, "nme", path, sizeof path);
  double elapsed = 0;
  for (auto _ : state) {
    if (fd < 0 || !served.ok() || !device.Connect(kPort)) {
      state.SkipWithError("no simulator or no transfer file");
      break;
    }
    const auto start = std::chrono::steady_clock::now();
    const bool done = device.DownloadTrack(path);
    elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    device.Port().Close();
    if (!done || device.FixCount() != kFixes) state.SkipWithError("download failed");
  }
  if (fd >= 0) {
    ::close(fd);
    std::remove(path);
  }
  Report(state, elapsed, WireSeconds(answerBytes),
         kSettle + BlockTimeout(FlytecDevice::kFileBlock));
}
BENCHMARK(BM_DownloadTrack)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_FlightList(benchmark::State& state) {
  flytec_sim::SimConfig config;
  for (int i = 0; i < 50; ++i) config.flights.push_back(flytec_sim::MakeFlight(FlightText()));
  Served served(std::move(config));
  FlytecDevice device;
  double elapsed = 0;
  for (auto _ : state) {
    if (!served.ok() || !device.Connect(kPort)) {
      state.SkipWithError("no simulator");
      break;
    }
    const auto start = std::chrono::steady_clock::now();
    const bool done = device.ReadFlightList();
    elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    device.Port().Close();
    if (!done || device.FlightCount() != 50) state.SkipWithError("flight list failed");
  }
  Report(state, elapsed, WireSeconds(50.0 * tv::varioport::kFlightRecordSize),
         kSettle + BlockTimeout(tv::varioport::kFlightRecordSize));
}
BENCHMARK(BM_FlightList)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
