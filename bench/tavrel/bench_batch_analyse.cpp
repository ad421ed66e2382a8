// tavrel analyse --json over 1,000 generated flights of one hour logged
// every second, with one worker (-j 1) and with two (-j 2), in flights per
// second of wall-clock time. On two cores two workers should analyse at
// least 1.8x as many flights a second as one; the second benchmark reports
// that ratio as "speedup". The flights are made once, with the flight
// generator and a seed of their own each, in a temporary folder.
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
  std::string output() const { return (dir_ / "out.ndjson").string(); }

 private:
  std::filesystem::path dir_;
  std::vector<std::string> files_;
};

const Season& Flights() {
  static const Season season;
  return season;
}

// Runs "tavrel analyse --json -j N FILE..." with its output in a file;
// returns its exit status.
int Analyse(int workers) {
  std::vector<std::string> args = {TAVREL_EXE, "analyse", "--json", "-j", std::to_string(workers)};
  for (const std::string& f : Flights().files()) args.push_back(f);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, Flights().output().c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Lines of the last output, and whether any holds an error.
bool OutputIsComplete() {
  std::ifstream in(Flights().output());
  int lines = 0;
  for (std::string line; std::getline(in, line); ++lines) {
    if (line.find("\"error\"") != std::string::npos) return false;
  }
  return lines == kFlights;
}

double g_one_worker_rate = 0.0;  // flights per second with -j 1

// Wall-clock time of each run (the work is in other processes).
void BM_AnalyseJson(benchmark::State& state) {
  const int workers = static_cast<int>(state.range(0));
  Flights();
  double seconds = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const int status = Analyse(workers);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (status != 1 && status != 0) {
      state.SkipWithError("tavrel analyse did not run");
      return;
    }
    state.SetIterationTime(took.count());
    seconds += took.count();
  }
  if (!OutputIsComplete()) {
    state.SkipWithError("the output does not hold one analysis a flight");
    return;
  }
  state.SetItemsProcessed(state.iterations() * kFlights);
  const double rate = static_cast<double>(state.iterations()) * kFlights / seconds;
  if (workers == 1) g_one_worker_rate = rate;
  if (workers > 1 && g_one_worker_rate > 0.0) state.counters["speedup"] = rate / g_one_worker_rate;
}
BENCHMARK(BM_AnalyseJson)->Arg(1)->Arg(2)->UseManualTime()->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
