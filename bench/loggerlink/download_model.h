// What a download from the logger simulator should cost: the flight the
// benchmarks serve, the frames around its log data and the protocol's waits,
// and the ratio of the measured time to the wire time plus those waits.
#ifndef BENCH_LOGGERLINK_DOWNLOAD_MODEL_H
#define BENCH_LOGGERLINK_DOWNLOAD_MODEL_H

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "log_decode.h"
#include "sim_pty/pty_device.h"
#include "skytraq_logger.h"
#include "skytraq_sim/log_encode.h"

namespace bench_loggerlink {

using tv::loggerlink::kSectorSize;

constexpr int32_t kSectors = 8;
constexpr int32_t kCommandBaud = tv::loggerlink::kCommandBaud;
constexpr int32_t kDownloadBaud = 115200;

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

inline double WireSeconds(double bytes, int32_t baud) {
  return bytes * sim::kBitsPerByte / baud;
}

// The wire time of a one-transfer download of `sectors` sectors: the
// switch's acknowledgement at the command speed, the rest at 115200.
inline double OneTransferWireSeconds(double sectors) {
  return WireSeconds(kAckBytes, kCommandBaud) +
         WireSeconds(kAckBytes + kStatusReplyBytes + kAckBytes + sectors * kSectorSize +
                         kTrailerBytes + kAckBytes,
                     kDownloadBaud);
}

// A flight of one fix a second filling kSectors sectors.
inline std::vector<uint8_t> FlightImage() {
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

// The counters of a download benchmark: its wire time, its waits and the
// ratio of the mean elapsed time to their sum.
inline void Report(benchmark::State& state, double elapsed, double wire, double waits) {
  const double runs = static_cast<double>(state.iterations());
  state.counters["wire_ms"] = wire * 1000;
  state.counters["waits_ms"] = waits * 1000;
  state.counters["ratio"] = elapsed / runs / (wire + waits);
}

}  // namespace bench_loggerlink

#endif
