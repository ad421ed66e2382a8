// tavrel analyse --json over 1,000 generated flights of one hour logged
// every second, with one worker (-j 1) and with two (-j 2), in flights per
// second of wall-clock time. On two cores two workers should analyse at
// least 1.8x as many flights a second as one; the second benchmark reports
// that ratio as "speedup", and the third the same ratio for two separate
// runs over half of the flights each, the most the machine gives. The
// flights are made once, with the flight generator and a seed of their own
// each, in a temporary folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "flightgen/flightgen.h"

extern char** environ;

namespace {

constexpr int kFlights = 1000;
constexpr int kFlightSeconds = 3600;
// GPS noise of the generated flights, metres, as real logs have.
constexpr double kPositionNoise = 2.0;

// The generated flights, removed when the program ends.
class Season {
 public:
  Season() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavrel-batch-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    dir_ = pattern;
    for (int i = 0; i < kFlights; ++i) {
      flightgen::Params p;
      p.duration = kFlightSeconds;
      p.seed = static_cast<uint32_t>(i + 1);
      p.position_noise = kPositionNoise;
      const std::string path = (dir_ / ("flight" + std::to_string(i) + ".igc")).string();
      std::ofstream(path, std::ios::binary) << flightgen::ToIgc(p, flightgen::Generate(p));
      files_.push_back(path);
    }
  }
  ~Season() { std::filesystem::remove_all(dir_); }
  const std::vector<std::string>& files() const { return files_; }
  // The file of output n.
  std::string output(int n) const {
    return (dir_ / ("out" + std::to_string(n) + ".ndjson")).string();
  }

 private:
  std::filesystem::path dir_;
  std::vector<std::string> files_;
};

const Season& Flights() {
  static const Season season;
  return season;
}

// Starts "tavrel analyse --json -j N FILE..." over the flights [from, to)
// with its output in the file `output`; the process id, or -1.
pid_t Start(size_t from, size_t to, int workers, const std::string& output) {
  std::vector<std::string> args = {TAVREL_EXE, "analyse", "--json", "-j", std::to_string(workers)};
  for (size_t i = from; i < to; ++i) args.push_back(Flights().files()[i]);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

// True when the process ran to its end and analysed every flight.
bool Succeeded(pid_t pid) {
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// True when the outputs hold one analysis a flight.
bool OutputsAreComplete(const std::vector<std::string>& outputs) {
  int lines = 0;
  for (const std::string& output : outputs) {
    std::ifstream in(output);
    for (std::string line; std::getline(in, line); ++lines) {
      if (line.find("\"error\"") != std::string::npos) return false;
    }
  }
  return lines == kFlights;
}

// Runs of each setting; the machine is shared, so the fastest of them is
// the one least disturbed.
constexpr int kRuns = 5;

double g_one_worker_rate = 0.0;  // flights per second with -j 1, fastest run

// Wall-clock time of each run (the work is in other processes). `runs` is
// how the flights are shared out: one run of -j N over all of them, or
// two runs of -j 1 over half of them each at the same time. Besides the
// mean rate, "best" is the rate of the fastest run and "speedup" the ratio
// of the fastest runs with two processes and with one.
template <typename Runs>
void Measure(benchmark::State& state, int workers, const std::vector<std::string>& outputs,
             Runs runs) {
  Flights();
  double fastest = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const bool ok = runs();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (!ok) {
      state.SkipWithError("tavrel analyse failed");
      return;
    }
    state.SetIterationTime(took.count());
    if (fastest == 0.0 || took.count() < fastest) fastest = took.count();
  }
  if (!OutputsAreComplete(outputs)) {
    state.SkipWithError("the output does not hold one analysis a flight");
    return;
  }
  state.SetItemsProcessed(state.iterations() * kFlights);
  const double best = kFlights / fastest;
  state.counters["best"] = best;
  if (workers == 1) g_one_worker_rate = best;
  if (workers > 1 && g_one_worker_rate > 0.0) state.counters["speedup"] = best / g_one_worker_rate;
}

void BM_AnalyseJson(benchmark::State& state) {
  const int workers = static_cast<int>(state.range(0));
  const std::string output = Flights().output(0);
  Measure(state, workers, {output}, [&] { return Succeeded(Start(0, kFlights, workers, output)); });
}
BENCHMARK(BM_AnalyseJson)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Iterations(kRuns)
    ->Unit(benchmark::kSecond);

// What two cores give at most here, for comparison: two independent runs
// of -j 1, each over half of the flights, at the same time.
void BM_TwoRunsOfHalfAtOnce(benchmark::State& state) {
  const std::vector<std::string> outputs = {Flights().output(0), Flights().output(1)};
  Measure(state, 2, outputs, [&] {
    const pid_t a = Start(0, kFlights / 2, 1, outputs[0]);
    const pid_t b = Start(kFlights / 2, kFlights, 1, outputs[1]);
    const bool a_ok = Succeeded(a);
    return Succeeded(b) && a_ok;
  });
}
BENCHMARK(BM_TwoRunsOfHalfAtOnce)->UseManualTime()->Iterations(kRuns)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
