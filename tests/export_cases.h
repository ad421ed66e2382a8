// Calls of every export, one case each: the state a call needs, the call
// with the values it gives, and the values of a failed call.
#ifndef TV_TESTS_EXPORT_CASES_H
#define TV_TESTS_EXPORT_CASES_H

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tv/testsupport.h"

namespace tv::test {

// The result and outputs of one call, in call order, as numbers. Fixed room:
// recording a value allocates nothing.
struct Values {
  static constexpr int kMax = 8;
  double v[kMax] = {};
  int n = 0;
  void add(double x) {
    if (n < kMax) v[n++] = x;
  }
};

struct ExportCase {
  std::string name;  // the export, as its library's export table names it
  // Makes the state the call needs, with the allocator working.
  std::function<void()> setUp;
  // Calls the export, and only exports, while an allocation may be refused.
  std::function<void(Values&)> call;
  // The leading values of a failed call: the failure result, then the state
  // a failure leaves where `observe` records it. Empty: any outcome of a
  // call without result.
  std::vector<double> failure;
  // Records state after the call, with the allocator working (may be empty).
  std::function<void(Values&)> observe = nullptr;
  // Outcomes other than the failure that the export's contract makes right
  // though they differ from the call without a refusal (may be empty).
  std::function<bool(const Values& result, const Values& good)> alsoRight = nullptr;
  // Tells two cases of one export apart ("" for the first).
  std::string variant = "";
};

// A failure value that stands for "as the call without a refused allocation
// gave it": state that a failed call must leave as a good one does.
constexpr double kAsWithoutFailure = -8.25e300;

// Names the case in test output.
inline void PrintTo(const ExportCase& c, std::ostream* out) {
  *out << c.name << (c.variant.empty() ? "" : " ") << c.variant;
}

// Files the cases read and write, made once before any allocation fails.
// Made first, it also sets the display size the map cases draw for.
struct Fixture {
  Fixture();
  TempDir dir;
  std::string igc, pot, potWaypoints, native, mapInfo, png, bmp;  // inputs
  std::string savedNative, writtenIgc, writtenPot, writtenKml;    // outputs
};
const Fixture& TheFixture();

// The track store of the cases: two tracks of two segments, three waypoints.
void FillStore();
// Samples of a flight that circles, then glides, in Soarscope's store.
void FillFlight();

std::vector<ExportCase> TrackvaultCases();
std::vector<ExportCase> AnalysisCases();  // Terrameter, Soarscope, Geoshift
std::vector<ExportCase> MapCases();       // Panframe, Tilecanvas, Pixload
std::vector<ExportCase> ScoringCases();   // Scorepath
std::vector<ExportCase> PlatformCases();

}  // namespace tv::test

#endif
