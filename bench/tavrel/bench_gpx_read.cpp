// Reading a GPX file of a 100-hour flight logged every second (360,000
// fixes), as tavrel writes it from the IGC file of the flight generator:
// the least libxml2's SAX2 push parser takes over it (callbacks that do
// nothing), and tavrel's GPX reader into the store. The reader's benchmark
// also times the bare parse in each iteration and reports the best of each
// ("sax_ms", "reader_ms") and their ratio ("ratio"); its target is at most
// 1.5. Of the reader's time the store's own pass over the track's distances
// (UpdateDistance_TVTK, which the reader calls once the track is in) is
// timed again on its own ("distances_ms"), and the ratio without it given
// as "ratio_parse".
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "flightgen/flightgen.h"
#include "host/files/gpx_reader.h"
#include "host/files/gpx_writer.h"
#include "host/files/trackfiles.h"
#include "sax_empty_parse.h"
#include "trackvault/trackvault.h"

namespace {

constexpr int kFixes = 360000;
// The options the bare parse runs with, as gpx_read_loop's.
constexpr int kSaxOptions =
    XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_COMPACT | XML_PARSE_BIG_LINES;

// The GPX file of the flight, removed when the program ends.
class Flight {
 public:
  Flight() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavrel-gpx-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    dir_ = pattern;
    flightgen::Params p;
    p.fixes = kFixes;
    const std::string igc = (dir_ / "flight.igc").string();
    gpx_ = (dir_ / "flight.gpx").string();
    std::ofstream(igc, std::ios::binary) << flightgen::ToIgc(p, flightgen::Generate(p));
    std::string error;
    if (!tavrel::ReadTrackFile(igc, &error) || !tavrel::WriteGpxFile(gpx_, false, &error)) {
      throw std::runtime_error("cannot write the GPX file: " + error);
    }
    DeleteTrackAll_TVTK();
  }
  ~Flight() { std::filesystem::remove_all(dir_); }
  const std::string& gpx() const { return gpx_; }

 private:
  std::filesystem::path dir_;
  std::string gpx_;
};

const Flight& TheFlight() {
  static const Flight flight;
  return flight;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_GpxSaxEmptyParse(benchmark::State& state) {
  const std::string& path = TheFlight().gpx();
  for (auto _ : state) {
    if (!tavrel::bench::SaxEmptyParse(path.c_str(), kSaxOptions)) {
      state.SkipWithError("the parser refused the file");
      return;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_GpxSaxEmptyParse)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_GpxReaderIntoStore(benchmark::State& state) {
  const std::string& path = TheFlight().gpx();
  double bestSax = 1e9, bestReader = 1e9, bestDistances = 1e9;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (!tavrel::bench::SaxEmptyParse(path.c_str(), kSaxOptions)) {
      state.SkipWithError("the parser refused the file");
      return;
    }
    bestSax = std::min(bestSax, SecondsSince(start));
    std::string fault;
    start = std::chrono::steady_clock::now();
    const bool ok = tavrel::ReadGpxFile(path, &fault);
    const double reader = SecondsSince(start);
    const bool whole = GetTrackCount_TVTK() == 1 && GetTrackDataCount_TVTK(0) == kFixes;
    start = std::chrono::steady_clock::now();
    UpdateDistance_TVTK(0, 0.0);
    bestDistances = std::min(bestDistances, SecondsSince(start));
    DeleteTrackAll_TVTK();
    if (!ok || !whole) {
      state.SkipWithError(ok ? "the store did not get the flight" : fault.c_str());
      return;
    }
    bestReader = std::min(bestReader, reader);
    state.SetIterationTime(reader);
  }
  state.counters["sax_ms"] = bestSax * 1e3;
  state.counters["reader_ms"] = bestReader * 1e3;
  state.counters["ratio"] = bestReader / bestSax;
  state.counters["distances_ms"] = bestDistances * 1e3;
  state.counters["ratio_parse"] = (bestReader - bestDistances) / bestSax;
}
BENCHMARK(BM_GpxReaderIntoStore)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(4.0);

}  // namespace

BENCHMARK_MAIN();
