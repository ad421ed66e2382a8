// A download from the logger simulator at 115200 baud over the real termios
// port, against the time its bytes take on the wire plus the waits the
// protocol sets (the speed switch and its restore, the pause after each
// sector). "ratio" is the elapsed time over that sum.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "log_decode.h"
#include "skytraq_logger.h"
#include "skytraq_sim/log_encode.h"
#include "skytraq_sim/logger_sim.h"
#include "tv/platform.h"

namespace {

using tv::loggerlink::kSectorSize;
using tv::loggerlink::SkyTraqLogger;

constexpr int16_t kPort = 1;
constexpr int32_t kSectors = 8;
constexpr int32_t kCommandBaud = tv::loggerlink::kCommandBaud;
constexpr int32_t kDownloadBaud = 115200;
constexpr double kBitsPerByte = 10.0;  // start, 8 data bits, stop

// Frames the logger sends around the log data, in bytes.
constexpr double kAckBytes = 9;
constexpr double kStatusReplyBytes = 41;
constexpr double kTrailerBytes = 19;
constexpr double kSectorEndBytes = 14;  // end marker and checksum

// Waits of the protocol, in seconds: the host port settles 30 ms and then 50
// ms after each speed switch, the restore waits 100 ms first, and the sector
// download pauses 100 ms after each sector.
constexpr double kSwitchWait = 0.030 + 0.050;
constexpr double kRestoreWait = 0.100;
constexpr double kSectorPause = 0.100;

double WireSeconds(double bytes, int32_t baud) {
  return bytes * kBitsPerByte / baud;
}

// A flight of one fix a second filling kSectors sectors.
std::vector<uint8_t> FlightImage() {
  std::vector<skytraq_sim::Fix> fixes;
  const int32_t n = kSectors * (1 + (kSectorSize - 18) / 8);
  double lat = 47.0;
  double lon = 11.0;
  for (int32_t i = 0; i < n; ++i) {
    lat += 1e-4 * std::cos(i * 0.001);
    lon += 1e-4 * std::sin(i * 0.001);
    fixes.push_back({lat, lon, 2000.0 - i * 0.05, 1625300000 + i});
  }
  return skytraq_sim::EncodeLog(fixes);
}

// The simulator serving on a thread, mapped to kPort.
class Served {
 public:
  Served() : sim_(Config(&sectors_)) {
    std::string error;
    ok_ = sim_.Open(&error);
    PlatformSetSerialDevice(kPort, sim_.device().c_str());
    thread_ = std::thread([this] { sim_.Serve(); });
  }
  ~Served() {
    sim_.Stop();
    thread_.join();
    PlatformSetSerialDevice(kPort, nullptr);
  }
  bool ok() const { return ok_; }
  // Sectors of log, which the download reads.
  double sectors() const { return static_cast<double>(sectors_); }

 private:
  static skytraq_sim::LoggerConfig Config(size_t* sectors) {
    skytraq_sim::LoggerConfig config;
    config.image = FlightImage();
    *sectors = config.image.size() / kSectorSize;
    return config;
  }
  size_t sectors_ = 0;  // set while the simulator is made
  skytraq_sim::LoggerSim sim_;
  std::thread thread_;
  bool ok_ = false;
};

void Report(benchmark::State& state, double elapsed, double wire, double waits) {
  const double runs = static_cast<double>(state.iterations());
  state.counters["wire_ms"] = wire * 1000;
  state.counters["waits_ms"] = waits * 1000;
  state.counters["ratio"] = elapsed / runs / (wire + waits);
}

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
    logger.Close();
    if (points <= 0) state.SkipWithError("download failed");
  }
  // The switch's acknowledgement at the command speed, the rest at 115200.
  const double wire = WireSeconds(kAckBytes, kCommandBaud) +
                      WireSeconds(kAckBytes + kStatusReplyBytes + kAckBytes +
                                      served.sectors() * kSectorSize + kTrailerBytes + kAckBytes,
                                  kDownloadBaud);
  Report(state, elapsed, wire, 2 * kSwitchWait + kRestoreWait);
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
    logger.Close();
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
