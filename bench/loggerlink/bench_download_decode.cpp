// The decoding inside a real one-transfer download: the control's download
// method, called by name through its dispatch interface, on the fake serial
// line against the simulator's logger model (virtual clock, so the wire
// costs no time), with a log of about 360,000 records. The decoding part is
// timed from the last Receiving event (the last block is in) to download's
// return, in the thread's processor time (the machine's
// other load stays out of it); "records" is its rate in records a second, to
// set beside bench_decode's BM_DecodeImage, and "decode_ms" its time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <vector>

#include "component/host.h"
#include "control/loggerlink_ctrl.h"
#include "glide_fixes.h"
#include "loggerlink/loggerlink.h"
#include "skytraq_logger.h"
#include "skytraq_sim/log_encode.h"
#include "skytraq_sim/logger_model.h"
#include "skytraq_sim/sim_frame.h"
#include "tv/fake_serial.h"
#include "tv/platform.h"

namespace {

namespace tc = tv::component;
using tc::Variant;

// The processor time of the calling thread, in seconds.
double ThreadSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

constexpr int16_t kPort = 1;
constexpr int32_t kRecords = 360000;

// The glide of kRecords fixes.
std::vector<uint8_t> FlightImage() {
  return skytraq_sim::EncodeLog(bench_loggerlink::GlideFixes(kRecords, 0.0005));
}

// The logger model at the far end of a fake line: every frame the host
// writes is answered at once with the model's bytes.
class ModelOnLine {
 public:
  ModelOnLine(tv::test::FakeSerialLine& line, skytraq_sim::LoggerConfig config)
      : model_(std::move(config)) {
    line.OnWrite([this](tv::test::FakeSerialLine& l, const tv::test::Bytes& bytes) {
      for (uint8_t b : bytes) {
        if (reader_.Feed(b) == skytraq_sim::FrameReader::kFrame) {
          const skytraq_sim::Bytes answer = model_.Handle(reader_.payload());
          if (!answer.empty()) l.Send(answer);
        }
      }
    });
  }

 private:
  skytraq_sim::LoggerModel model_;
  skytraq_sim::FrameReader reader_;
};

void BM_DownloadDecoding(benchmark::State& state) {
  skytraq_sim::LoggerConfig config;
  config.image = FlightImage();
  double decodeSeconds = 0;
  double records = 0;
  for (auto _ : state) {
    state.PauseTiming();
    tv::test::VirtualClock clock;
    tv::test::FakeSerialLine line(clock);
    ModelOnLine logger(line, config);
    PlatformSetSerialDevice(kPort, line.path().c_str());
    double lastBlock = 0;
    tv::loggerlink::CLoggerlinkCtrl control{[&](tv::loggerlink::ReceivingHandler receiving) {
      return std::make_unique<tv::loggerlink::SkyTraqLogger>(
          [&, receiving](int32_t received, int32_t total) {
            receiving(received, total);
            lastBlock = ThreadSeconds();
          },
          line.Env());
    }};
    Variant opened, points;
    const TvVariant open[] = {Variant(kPort).value(),
                              Variant(int32_t{LOGGERLINK_COMMAND_BAUD}).value()};
    if (tc::CallByName(control.Handle(), "OpenPort", open, 2, &opened) != TV_S_OK ||
        !opened.AsBool()) {
      state.SkipWithError("the fake line did not open");
      break;
    }
    state.ResumeTiming();
    const TvResult called = tc::CallByName(control.Handle(), "download", nullptr, 0, &points);
    const double done = ThreadSeconds();
    state.PauseTiming();
    if (called != TV_S_OK || points.AsLong() <= 0) {
      state.SkipWithError("download failed");
      break;
    }
    decodeSeconds += done - lastBlock;
    records += points.AsLong();
    tc::CallByName(control.Handle(), "ClosePort", nullptr, 0, nullptr);
    PlatformSetSerialDevice(kPort, nullptr);
    state.ResumeTiming();
  }
  state.counters["points"] = records / static_cast<double>(state.iterations());
  state.counters["records"] = decodeSeconds > 0 ? records / decodeSeconds : 0;
  state.counters["decode_ms"] = decodeSeconds * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DownloadDecoding)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
