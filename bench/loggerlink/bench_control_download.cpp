// A download through the Loggerlink control created by its ProgID and called
// by method name, as tavrel and any script host make it, from the logger
// simulator pacing at 115200 baud over the real termios port. "ratio" is the
// elapsed time over the wire time of the bytes plus the protocol's waits
// (the speed switch and its restore): what the component layer, the events
// and the decoding add shows above 1.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <utility>

#include "component/host.h"
#include "download_model.h"
#include "loggerlink/loggerlink.h"
#include "sim_pty/served.h"
#include "skytraq_sim/logger_sim.h"

namespace {

using bench_loggerlink::FlightImage;
using bench_loggerlink::kDownloadBaud;
using bench_loggerlink::kRestoreWait;
using bench_loggerlink::kSectorSize;
using bench_loggerlink::kSwitchWait;
using bench_loggerlink::OneTransferWireSeconds;
using bench_loggerlink::Report;
using tv::component::Variant;

constexpr int16_t kPort = 1;

void Receiving(void* count, int32_t, const TvVariant*, int32_t) {
  ++*static_cast<int*>(count);
}

void BM_ControlDownload(benchmark::State& state) {
  skytraq_sim::LoggerConfig config;
  config.image = FlightImage();
  const double sectors = static_cast<double>(config.image.size() / kSectorSize);
  sim::Served<skytraq_sim::LoggerSim> served(std::move(config), kPort);
  if (!served.ok()) {
    state.SkipWithError(served.error().c_str());
    return;
  }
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
  Report(state, elapsed, OneTransferWireSeconds(sectors), 2 * kSwitchWait + kRestoreWait);
  control = tv::component::ControlRef();
  ComponentUnregisterLibrary(LOGGERLINK_LIBRARY);
  unlink(registry);
  unlink((std::string(registry) + ".lock").c_str());
}
BENCHMARK(BM_ControlDownload)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
