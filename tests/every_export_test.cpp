// Every export of every library, called while one allocation is refused:
// the N-th allocation of the call, for each N up to the number the call
// makes. The process must live, and each call must give its failure result
// (and leave what a failure leaves) or the result it gives without a refusal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "export_cases.h"
#include "tv/failing_allocator.h"
#include "tv/platform.h"

namespace {

using namespace tv::test;

std::vector<ExportCase> AllCases() {
  std::vector<ExportCase> cases;
  for (std::vector<ExportCase> more :
       {PlatformCases(), TrackvaultCases(), AnalysisCases(), MapCases(), ScoringCases()})
    cases.insert(cases.end(), more.begin(), more.end());
  return cases;
}

bool SameValue(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || a == b;
}

bool Same(const Values& a, const Values& b) {
  if (a.n != b.n) return false;
  for (int i = 0; i < a.n; ++i)
    if (!SameValue(a.v[i], b.v[i])) return false;
  return true;
}

// Whether r begins with the failure values (kAsWithoutFailure taking the
// value of the call without a refusal).
bool IsFailure(const Values& r, const std::vector<double>& failure, const Values& good) {
  if (int(failure.size()) > r.n) return false;
  for (size_t i = 0; i < failure.size(); ++i) {
    const bool asGood = failure[i] == kAsWithoutFailure;
    if (asGood && int(i) >= good.n) return false;
    if (!SameValue(r.v[i], asGood ? good.v[i] : failure[i])) return false;
  }
  return true;
}

std::string Text(const Values& values) {
  std::ostringstream out;
  out << "{";
  for (int i = 0; i < values.n; ++i) out << (i ? ", " : "") << values.v[i];
  out << "}";
  return out.str();
}

// Runs one call with the failAt-th allocation refused (0: none); counts its allocations.
Values Call(const ExportCase& c, long failAt, long* allocations) {
  TheFixture();  // made before any refusal
  c.setUp();
  Values r;
  StartCounting(failAt);
  c.call(r);
  *allocations = StopCounting();
  if (c.observe) c.observe(r);
  return r;
}

TEST(FailingAllocator, RefusesAllocationsMadeInsideTheLibraries) {
  StartCounting(1);  // the first allocation is OleStrFromAnsi's staging buffer
  OleStr text = OleStrFromAnsi("a text long enough for the heap", 31);
  const bool refused = AllocationRefused();
  StopCounting();
  EXPECT_TRUE(refused);
  EXPECT_EQ(text, nullptr);
  OleStrFree(text);

  if (!CAllocationsCounted()) {
    std::cout << "[   INFO   ] AddressSanitizer build: malloc, calloc and realloc stay "
                 "AddressSanitizer's and are never refused; operator new and new[] are.\n";
    return;
  }
  const uint16_t units[] = {'a', 'b'};
  StartCounting(1);  // OleStrAlloc's one malloc
  OleStr made = OleStrAlloc(units, 2);
  StopCounting();
  EXPECT_EQ(made, nullptr);
  OleStrFree(made);
}

std::set<std::string> DefNames(const std::string& path) {
  std::set<std::string> names;
  std::ifstream def(path);
  EXPECT_TRUE(def.good()) << path;
  const std::regex entry(R"(^\s*([A-Za-z_]\w*)\s+@\d+)");
  std::smatch m;
  for (std::string line; std::getline(def, line);)
    if (std::regex_search(line, m, entry)) names.insert(m[1]);
  return names;
}

// The platform library has no table: its headers declare the exports, one
// a line that starts with the export mark.
std::set<std::string> HeaderNames(const std::string& path) {
  std::ifstream header(path);
  EXPECT_TRUE(header.good()) << path;
  const std::regex declaration(R"(^TV_PLATFORM_API[^(]*?\b(\w+)\s*\()");
  std::smatch m;
  std::set<std::string> names;
  for (std::string line; std::getline(header, line);)
    if (std::regex_search(line, m, declaration)) names.insert(m[1]);
  return names;
}

TEST(ExportTables, HaveACaseForEveryExport) {
  const std::string source = TV_SOURCE_DIR;
  std::set<std::string> exports;
  for (const char* def :
       {"/trackvault/trackvault.def", "/terrameter/terrameter.def", "/soarscope/soarscope.def",
        "/panframe/panframe.def", "/tilecanvas/tilecanvas.def", "/pixload/pixload.def",
        "/geoshift/geoshift.def", "/scorepath/scorepath.def"})
    exports.merge(DefNames(source + def));
  for (const char* header : {"/platform/include/tv/platform.h", "/platform/include/tv/dib.h"})
    exports.merge(HeaderNames(source + header));
  std::set<std::string> cased;
  for (const ExportCase& c : AllCases()) cased.insert(c.name);
  std::vector<std::string> missing, unknown;
  std::set_difference(exports.begin(), exports.end(), cased.begin(), cased.end(),
                      std::back_inserter(missing));
  std::set_difference(cased.begin(), cased.end(), exports.begin(), exports.end(),
                      std::back_inserter(unknown));
  for (const std::string& name : missing) ADD_FAILURE() << "no case calls " << name;
  for (const std::string& name : unknown) ADD_FAILURE() << "no export is named " << name;
}

class EveryExport : public ::testing::TestWithParam<ExportCase> {};

TEST_P(EveryExport, GivesItsFailureOrItsRightResultWhenAnAllocationIsRefused) {
  const ExportCase& c = GetParam();
  long allocations = 0;
  Call(c, 0, &allocations);  // first uses: state built on demand, caches
  const Values good = Call(c, 0, &allocations);
  for (long n = 1; n <= std::max(allocations, 1L); ++n) {
    long counted = 0;
    const Values r = Call(c, n, &counted);
    if (Same(r, good) || IsFailure(r, c.failure, good) || (c.alsoRight && c.alsoRight(r, good)))
      continue;
    ADD_FAILURE() << "allocation " << n << " of " << allocations << " refused: " << Text(r)
                  << "; without a refusal: " << Text(good);
    break;
  }
}

INSTANTIATE_TEST_SUITE_P(AllLibraries, EveryExport, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<ExportCase>& info) {
                           const ExportCase& c = info.param;
                           return c.variant.empty() ? c.name : c.name + "_" + c.variant;
                         });

}  // namespace
