// The analysis in its order: each step works on what the earlier ones left.
#include "flight_data.h"

namespace soarscope {
namespace {

// Steps that need at least two samples (a course) and four (the logging
// interval of samples 2 and 3) run only when they fit; shorter flights keep
// the zero results.
constexpr size_t kSamplesForCourse = 2;
constexpr size_t kSamplesForGlides = 4;

void Reset(AnalysisState& state) {
  state.samples.clear();
  state.samples.shrink_to_fit();
  state.climbs.clear();
  state.glides.clear();
  state.cw_count = 0;
  state.ccw_count = 0;
  state.wind = Wind{};
}

}  // namespace

void Analyse(const Samples& s, AnalysisState& state) {
  Reset(state);
  if (s.empty()) return;
  Records& r = state.samples;
  r.assign(s.size(), SampleAnalysis{});
  std::vector<double> steps = StepDistances(s);
  ComputeCourse(s, r);
  ComputeTotals(s, steps, state);
  FilterAndSmooth(r, state.max_turn_rate);
  MarkCentering(r, state.threshold);
  RemoveShortEpisodes(r, state.max_turn_rate);
  CountCircles(state);
  state.wind = WindOver(s, r, 0, s.size());
  if (s.size() >= kSamplesForCourse) {
    DetectClimbs(s, state);
    EvaluateClimbs(s, state);
  }
  if (s.size() >= kSamplesForGlides) {
    MarkGlides(s, r, LoggingInterval(s));
    DetectGlides(s, state);
    EvaluateGlides(s, steps, state);
  }
}

}  // namespace soarscope
