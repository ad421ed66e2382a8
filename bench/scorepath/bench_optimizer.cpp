// The search for the optimal route alone (scorepath::Optimize on a track
// made ready beforehand) on two eleven-hour flights of one fix a second
// from the shared data folder: an open FAI triangle and an out-and-return,
// under both contests' rules and both distances, in ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "optimizer.h"
#include "rules.h"
#include "scorepath/scorepath.h"
#include "track.h"
#include "tv/testsupport.h"

namespace {

const char* const kFlights[] = {
    "igc/opentri-xcontest-428.31.igc",
    "igc/out-and-return-record.igc",
};

// The digits of line[at, at + count) as a number.
int32_t Digits(const std::string& line, size_t at, size_t count) {
  int32_t value = 0;
  for (size_t i = at; i < at + count; ++i) value = value * 10 + (line[i] - '0');
  return value;
}

// The fixes of an IGC file's B records: BHHMMSSDDMMmmmNDDDMMmmmEV...
std::vector<ScorepathFix> ReadFixes(const std::string& path) {
  constexpr size_t kShortestRecord = 25;
  std::vector<ScorepathFix> fixes;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() < kShortestRecord || line[0] != 'B') continue;
    ScorepathFix fix{};
    fix.time = Digits(line, 1, 2) * 3600 + Digits(line, 3, 2) * 60 + Digits(line, 5, 2);
    fix.latitude = Digits(line, 7, 2) + Digits(line, 9, 5) / 60000.0;
    if (line[14] == 'S') fix.latitude = -fix.latitude;
    fix.longitude = Digits(line, 15, 3) + Digits(line, 18, 5) / 60000.0;
    if (line[23] == 'W') fix.longitude = -fix.longitude;
    fix.valid = line[24] == 'A' ? 1 : 0;
    fixes.push_back(fix);
  }
  return fixes;
}

// The flight's track, made ready once; empty when its file is missing.
const scorepath::Track& TrackOf(int64_t flight) {
  static scorepath::Track tracks[std::size(kFlights)];
  static bool read[std::size(kFlights)] = {};
  const auto k = static_cast<size_t>(flight);
  if (!read[k]) {
    read[k] = true;
    const std::string path = tv::test::SharedData(kFlights[k]);
    if (!path.empty()) {
      const std::vector<ScorepathFix> fixes = ReadFixes(path);
      if (scorepath::PrepareTrack(fixes.data(), static_cast<int32_t>(fixes.size()), &tracks[k]) !=
          SCOREPATH_OK) {
        tracks[k] = scorepath::Track{};
      }
    }
  }
  return tracks[k];
}

// Arguments: flight, rules, distance.
void BM_Optimize(benchmark::State& state) {
  const int64_t flight = state.range(0);
  const scorepath::Track& track = TrackOf(flight);
  if (track.size() == 0) {
    state.SkipWithError(tv::test::MissingDataReason(kFlights[flight]).c_str());
    return;
  }
  const scorepath::Rules& rules = *scorepath::RulesOf(static_cast<int32_t>(state.range(1)));
  const auto distance = static_cast<int32_t>(state.range(2));
  scorepath::Outcome outcome;
  for (auto _ : state) {
    outcome = scorepath::Optimize(track, rules, distance, 0.0);
    benchmark::DoNotOptimize(outcome.best.score);
  }
  const std::string name = kFlights[flight];
  state.SetLabel(name.substr(name.rfind('/') + 1) + " " + rules.name +
                 (distance == SCOREPATH_FCC ? " fcc" : " geodesic"));
  state.counters["fixes"] = track.size();
  state.counters["score"] = static_cast<double>(outcome.best.score) / 100.0;
}
BENCHMARK(BM_Optimize)
    ->ArgNames({"flight", "rules", "distance"})
    ->ArgsProduct({{0, 1},
                   {SCOREPATH_XCONTEST, SCOREPATH_FFVL},
                   {SCOREPATH_FCC, SCOREPATH_GEODESIC}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
