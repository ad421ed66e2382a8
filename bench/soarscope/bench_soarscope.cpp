// The analysis of a 36,000-sample flight (10 hours of 1-second fixes, made
// by the flight generator) against the least any analysis must do: one
// CalcDirection and one CalcDistance per sample. The target is at most 4x.
#include <benchmark/benchmark.h>

#include <vector>

#include "flightgen/flightgen.h"
#include "soarscope/soarscope.h"
#include "terrameter/terrameter.h"

namespace {

constexpr int kSamples = 36000;

const flightgen::Flight& Flight() {
  static const flightgen::Flight flight = [] {
    flightgen::Params p;
    p.fixes = kSamples;
    return flightgen::Generate(p);
  }();
  return flight;
}

void LoadSamples() {
  ClearFlightData();
  for (const flightgen::Fix& f : Flight().fixes) {
    AddFlightData(f.lat, f.lon, f.pressure_alt, static_cast<int32_t>(f.utc));
  }
}

void BM_DirectionAndDistanceLoop(benchmark::State& state) {
  const std::vector<flightgen::Fix>& fixes = Flight().fixes;
  for (auto _ : state) {
    double sum = 0.0;
    for (size_t i = 1; i < fixes.size(); ++i) {
      sum += CalcDirection(fixes[i - 1].lat, fixes[i - 1].lon, fixes[i].lat, fixes[i].lon);
      sum += CalcDistance(fixes[i - 1].lat, fixes[i - 1].lon, fixes[i].lat, fixes[i].lon, 0.0);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_DirectionAndDistanceLoop)->Unit(benchmark::kMillisecond);

void BM_DoAnalysisFlightData(benchmark::State& state) {
  LoadSamples();
  for (auto _ : state) {
    DoAnalysisFlightData();
    benchmark::DoNotOptimize(GetClimbCountFlightData());
  }
  state.counters["climbs"] = GetClimbCountFlightData();
  state.counters["glides"] = GetStraightGlideCountFlightData();
  state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_DoAnalysisFlightData)->Unit(benchmark::kMillisecond);

// The host's whole part: clear, add every sample, analyse.
void BM_AddAndAnalyse(benchmark::State& state) {
  for (auto _ : state) {
    LoadSamples();
    DoAnalysisFlightData();
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_AddAndAnalyse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
