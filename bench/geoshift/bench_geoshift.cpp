// Conversions per second through the exports of libgeoshift.so, and PROJ's
// standard Molodensky transformation through proj_trans_generic on the same
// points in the same run; prints the throughput ratio at the end.
#include <benchmark/benchmark.h>
#include <proj.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "geoshift/geoshift.h"

namespace {

constexpr size_t kPoints = 4096;

struct Points {
  std::vector<double> lat, lon, h;  // degrees, degrees, metres
};

// Positions spread over Japan (30..45 N, 129..145 E, 0..3000 m), the same
// in every run.
const Points& JapanPoints() {
  static const Points points = [] {
    Points p;
    uint32_t seed = 12345;
    auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;  // a plain LCG
      return (seed >> 8) / 16777216.0;
    };
    for (size_t i = 0; i < kPoints; ++i) {
      p.lat.push_back(30.0 + 15.0 * next());
      p.lon.push_back(129.0 + 16.0 * next());
      p.h.push_back(3000.0 * next());
    }
    return p;
  }();
  return points;
}

void BM_Exports_toLocal(benchmark::State& state) {
  const Points& p = JapanPoints();
  SelectDatumByName_TVSH("Tokyo");
  double lat, lon, h;
  for (auto _ : state) {
    for (size_t i = 0; i < kPoints; ++i) {
      ConvertDatum_toLocal_TVSH(p.lat[i], p.lon[i], p.h[i], &lat, &lon, &h);
      benchmark::DoNotOptimize(lat);
      benchmark::DoNotOptimize(lon);
      benchmark::DoNotOptimize(h);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kPoints));
}
BENCHMARK(BM_Exports_toLocal);

void BM_Exports_toWGS84_by_param(benchmark::State& state) {
  const Points& p = JapanPoints();
  double lat, lon, h;
  for (auto _ : state) {
    for (size_t i = 0; i < kPoints; ++i) {
      ConvertDatum_toWGS84_by_param_TVSH(739.845, 0.000010037483, -128, 481, 664, p.lat[i],
                                         p.lon[i], p.h[i], &lat, &lon, &h);
      benchmark::DoNotOptimize(lat);
      benchmark::DoNotOptimize(lon);
      benchmark::DoNotOptimize(h);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kPoints));
}
BENCHMARK(BM_Exports_toWGS84_by_param);

// WGS 84 to Tokyo: PROJ's values are the target minus the source, the
// table's the other way round. The copy of the input arrays each round
// (proj_trans_generic works in place) costs about a microsecond of the round.
void BM_Proj_trans_generic(benchmark::State& state) {
  const Points& p = JapanPoints();
  PJ_CONTEXT* ctx = proj_context_create();
  PJ* pj = proj_create(
      ctx,
      "+proj=molodensky +ellps=WGS84 +da=-739.845 +df=-0.000010037483 +dx=128 +dy=-481 +dz=-664");
  if (pj == nullptr) {
    state.SkipWithError("PROJ refused the operation");
    proj_context_destroy(ctx);
    return;
  }
  std::vector<double> lam(kPoints), phi(kPoints), z(kPoints);
  std::vector<double> lamIn(kPoints), phiIn(kPoints);
  for (size_t i = 0; i < kPoints; ++i) {
    lamIn[i] = proj_torad(p.lon[i]);
    phiIn[i] = proj_torad(p.lat[i]);
  }
  for (auto _ : state) {
    lam = lamIn;
    phi = phiIn;
    z = p.h;
    proj_trans_generic(pj, PJ_FWD, lam.data(), sizeof(double), kPoints, phi.data(), sizeof(double),
                       kPoints, z.data(), sizeof(double), kPoints, nullptr, 0, 0);
    benchmark::DoNotOptimize(lam.data());
    benchmark::DoNotOptimize(phi.data());
    benchmark::DoNotOptimize(z.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kPoints));
  proj_destroy(pj);
  proj_context_destroy(ctx);
}
BENCHMARK(BM_Proj_trans_generic);

// Keeps the items per second of every benchmark as it reports them: the
// median when the run is repeated (--benchmark_repetitions), else the run.
class RateReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const auto it = run.counters.find("items_per_second");
      if (it == run.counters.end()) continue;
      const std::string& name = run.run_name.function_name;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        rates[name] = it->second;
        medians[name] = true;
      } else if (run.run_type == Run::RT_Iteration && !medians[name]) {
        rates[name] = it->second;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> rates;
  std::map<std::string, bool> medians;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto proj = reporter.rates.find("BM_Proj_trans_generic");
  if (proj == reporter.rates.end() || proj->second <= 0.0) return 0;
  for (const auto& [name, rate] : reporter.rates) {
    if (name != proj->first)
      std::printf("%s / proj_trans_generic throughput: %.2fx\n", name.c_str(), rate / proj->second);
  }
  return 0;
}
