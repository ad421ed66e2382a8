// A download from the logger simulator at 115200 baud over the real termios
// port, against the time its bytes take on the wire plus the waits the
// protocol sets (the speed switch and its restore, the pause after each
// sector). "ratio" is the elapsed time over that sum.
#include <benchmark/benchmark.h>

#include <chrono>
#include <utility>

#include "download_model.h"
#include "sim_pty/served.h"
#include "skytraq_logger.h"
#include "skytraq_sim/logger_sim.h"

namespace {

using bench_loggerlink::FlightImage;
using bench_loggerlink::kAckBytes;
using bench_loggerlink::kCommandBaud;
using bench_loggerlink::kDownloadBaud;
using bench_loggerlink::kRestoreWait;
using bench_loggerlink::kSectorEndBytes;
using bench_loggerlink::kSectorPause;
using bench_loggerlink::kSectorSize;
using bench_loggerlink::kStatusReplyBytes;
using bench_loggerlink::kSwitchWait;
using bench_loggerlink::OneTransferWireSeconds;
using bench_loggerlink::Report;
using bench_loggerlink::WireSeconds;
using tv::loggerlink::SkyTraqLogger;

constexpr int16_t kPort = 1;

// The simulator serving the flight on a thread, mapped to kPort.
struct Served : sim::Served<skytraq_sim::LoggerSim> {
  Served() : sim::Served<skytraq_sim::LoggerSim>(Config(), kPort) {}
  static skytraq_sim::LoggerConfig Config() {
    skytraq_sim::LoggerConfig config;
    config.image = FlightImage();
    return config;
  }
  // Sectors of log, which the download reads.
  static double sectors() { return static_cast<double>(FlightImage().size() / kSectorSize); }
};

void BM_DownloadOneTransfer(benchmark::State& state) {
  Served served;
  SkyTraqLogger logger;
  double elapsed = 0;
  for (auto _ : state) {
    if (!served.ok() || !logger.Connect(kPort, kDownloadBaud)) {
      state.SkipWithError("no simulator");
      break;
    }
    const auto start = std::chrono::steady_clock::now();
    const int32_t points = logger.ReadLog();
    elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    logger.Port().Close();
    if (points <= 0) state.SkipWithError("download failed");
  }
  Report(state, elapsed, OneTransferWireSeconds(served.sectors()), 2 * kSwitchWait + kRestoreWait);
}
BENCHMARK(BM_DownloadOneTransfer)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_DownloadBySector(benchmark::State& state) {
  Served served;
  SkyTraqLogger logger;
  double elapsed = 0;
  for (auto _ : state) {
    if (!served.ok() || !logger.Connect(kPort, kDownloadBaud)) {
      state.SkipWithError("no simulator");
      break;
    }
    const auto start = std::chrono::steady_clock::now();
    const int32_t points = logger.ReadLogBySector();
    elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    logger.Port().Close();
    if (points <= 0) state.SkipWithError("download failed");
  }
  const double wire =
      WireSeconds(kAckBytes, kCommandBaud) +
      WireSeconds(kAckBytes + kStatusReplyBytes +
                      served.sectors() * (kAckBytes + kSectorSize + kSectorEndBytes) + kAckBytes,
                  kDownloadBaud);
  Report(state, elapsed, wire, 2 * kSwitchWait + kRestoreWait + served.sectors() * kSectorPause);
}
BENCHMARK(BM_DownloadBySector)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
