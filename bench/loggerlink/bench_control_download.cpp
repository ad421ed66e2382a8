// A download through the Loggerlink control created by its ProgID and called
// by method name, as tavrel and any script host make it, from the logger
// simulator pacing at 115200 baud over the real termios port. "ratio" is the
// elapsed time over the wire time of the bytes plus the protocol's waits
// (the speed switch and its restore): what the component layer, the events
// and the decoding add shows above 1.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "component/host.h"
#include "log_decode.h"
#include "loggerlink/loggerlink.h"
#include "skytraq_sim/log_encode.h"
#include "skytraq_sim/logger_sim.h"

namespace {

using tv::component::Variant;
using tv::loggerlink::kSectorSize;

constexpr int16_t kPort = 1;
constexpr int32_t kSectors = 8;
constexpr int32_t kCommandBaud = 38400;
constexpr int32_t kDownloadBaud = 115200;
constexpr double kBitsPerByte = 10.0;  // start, 8 data bits, stop
// Frames the logger sends around the log data, in bytes.
constexpr double kAckBytes = 9;
constexpr double kStatusReplyBytes = 41;
constexpr double kTrailerBytes = 19;
// Waits of the protocol, in seconds: the host port settles 30 ms and then 50
// ms after each speed switch, and the restore waits 100 ms first.
constexpr double kSwitchWait = 0.030 + 0.050;
constexpr double kRestoreWait = 0.100;

double WireSeconds(double bytes, int32_t baud) {
  return bytes * kBitsPerByte / baud;
}

std::vector<uint8_t> FlightImage() {
  std::vector<skytraq_sim::Fix> fixes;
  const int32_t n = kSectors * (1 + (kSectorSize - 18) / 8);
  double lat = 47.0, lon = 11.0;
  for (int32_t i = 0; i < n; ++i) {
    lat += 1e-4 * std::cos(i * 0.001);
    lon += 1e-4 * std::sin(i * 0.001);
    fixes.push_back({lat, lon, 2000.0 - i * 0.05, 1625300000 + i});
  }
  return skytraq_sim::EncodeLog(fixes);
}

void Receiving(void* count, int32_t, const TvVariant*, int32_t) {
  ++*static_cast<int*>(count);
}

void BM_ControlDownload(benchmark::State& state) {
  skytraq_sim::LoggerConfig config;
  config.image = FlightImage();
  const double sectors = static_cast<double>(config.image.size() / kSectorSize);
  skytraq_sim::LoggerSim sim(std::move(config));
  std::string error;
  if (!sim.Open(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::thread serving([&] { sim.Serve(); });
  PlatformSetSerialDevice(kPort, sim.device().c_str());
  char registry[] = "/tmp/bench_control_downloadXXXXXX";
  const int fd = mkstemp(registry);
  close(fd);
  unlink(registry);
  ComponentSetRegistryPath(registry);
  ComponentRegisterLibrary(LOGGERLINK_LIBRARY);
  TvResult created = TV_E_FAIL;
  tv::component::ControlRef control = tv::component::Create(LOGGERLINK_PROGID, &created);
  int events = 0;
  uint32_t cookie = 0;
  ControlAdvise(control.get(), Receiving, &events, &cookie);
  double elapsed = 0;
  for (auto _ : state) {
    Variant opened, points;
    control.Call("OpenPort", {Variant(kPort).value(), Variant(kDownloadBaud).value()}, &opened);
    if (!opened.AsBool()) {
      state.SkipWithError("no simulator");
      break;
    }
    const auto start = std::chrono::steady_clock::now();
    control.Call("download", {}, &points);
    elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    control.Call("ClosePort", {});
    if (points.AsLong() <= 0) state.SkipWithError("download failed");
  }
  const double wire = WireSeconds(kAckBytes, kCommandBaud) +
                      WireSeconds(kAckBytes + kStatusReplyBytes + kAckBytes +
                                      sectors * kSectorSize + kTrailerBytes + kAckBytes,
                                  kDownloadBaud);
  const double waits = 2 * kSwitchWait + kRestoreWait;
  state.counters["wire_ms"] = wire * 1000;
  state.counters["waits_ms"] = waits * 1000;
  state.counters["ratio"] = elapsed / static_cast<double>(state.iterations()) / (wire + waits);
  control = tv::component::ControlRef();
  ComponentUnregisterLibrary(LOGGERLINK_LIBRARY);
  unlink(registry);
  unlink((std::string(registry) + ".lock").c_str());
  PlatformSetSerialDevice(kPort, nullptr);
  sim.Stop();
  serving.join();
}
BENCHMARK(BM_ControlDownload)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
