// Flight totals and straight glides. Which samples count as straight depends
// on the logging: every 1-2 s by whether a sample lies on the line through
// its neighbours, at a longer fixed interval by the turn rate, at irregular
// intervals by the gap between samples.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "flight_data.h"
#include "terrameter/terrameter.h"

namespace soarscope {
namespace {

// Glides of this length or less are not glides, seconds.
constexpr int64_t kShortestGlide = 30;
// With irregular logging a gap this long (seconds) is taken as straight flight.
constexpr int64_t kStraightGap = 7;
// Off-line tolerance of the collinear test per second of logging interval, degrees.
constexpr double kOffLinePerSecond = 0.00001;
// Below this filtered turn rate (degrees per second) the turn method flies straight.
constexpr double kStraightTurnRate = 5.0;
// Glide ratio reported when a glide loses no height.
constexpr double kNoHeightLossRatio = 99.9;
constexpr double kMetresPerSecondToKmh = 3.6;

// Sets the glide mark of sample i from whether it is straight: a straight
// sample starts a glide or continues it; a sample that is not straight ends
// a glide by turning its predecessor's inside mark into the last mark.
void MarkStraight(Records& r, size_t i, bool straight) {
  int prev = r[i - 1].glide;
  if (straight) {
    r[i].glide = prev == kMarkFirst || prev == kMarkInside ? kMarkInside : kMarkFirst;
    return;
  }
  r[i].glide = kMarkNone;
  if (prev == kMarkInside) r[i - 1].glide = kMarkLast;
}

// A glide still open at the last sample ends there.
void CloseLastGlide(Records& r) {
  if (r.back().glide == kMarkInside) r.back().glide = kMarkLast;
}

void MarkByGap(const Samples& s, Records& r) {
  for (size_t i = 1; i < r.size(); ++i) MarkStraight(r, i, Dt(s, i) >= kStraightGap);
  CloseLastGlide(r);
}

void MarkByLine(const Samples& s, Records& r, double tolerance) {
  size_t n = r.size();
  for (size_t i = 1; i < n; ++i) {
    double off = 0.0;
    if (i + 1 < n) {
      off = dist_p2l(s[i].latitude, s[i].longitude, s[i - 1].latitude, s[i - 1].longitude,
                     s[i + 1].latitude, s[i + 1].longitude);
    }
    MarkStraight(r, i, off <= tolerance);
  }
  CloseLastGlide(r);
}

// The end mark goes on the first sample that no longer flies straight.
void MarkByTurn(Records& r) {
  size_t n = r.size();
  bool gliding = false;
  for (size_t i = 1; i + 1 < n; ++i) {
    bool straight = r[i].centering == kMarkNone && std::fabs(r[i].filtered) < kStraightTurnRate;
    if (straight) {
      r[i].glide = gliding ? kMarkInside : kMarkFirst;
    } else {
      r[i].glide = gliding ? kMarkLast : kMarkNone;
    }
    gliding = straight;
  }
  if (gliding) r[n - 1].glide = kMarkLast;
}

}  // namespace

std::vector<double> StepDistances(const Samples& s) {
  std::vector<double> steps(s.size(), 0.0);
  for (size_t i = 1; i < s.size(); ++i) {
    steps[i] =
        CalcDistance(s[i - 1].latitude, s[i - 1].longitude, s[i].latitude, s[i].longitude, 0.0);
  }
  return steps;
}

void ComputeTotals(const Samples& s, const std::vector<double>& steps, AnalysisState& state) {
  double total = 0.0;
  for (size_t i = 1; i < steps.size(); ++i) total += steps[i];
  state.total_distance = total;
  state.flight_time = static_cast<int32_t>(static_cast<int64_t>(s.back().time) - s.front().time);
  state.average_speed =
      state.flight_time > 0 ? total / state.flight_time * kMetresPerSecondToKmh : 0.0;
}

// The interval of samples 2 and 3 if at most three of the next 26 intervals
// differ from it, else 0 (irregular). Needs four samples; the marks below too.
int64_t LoggingInterval(const Samples& s) {
  int64_t d = static_cast<int64_t>(s[3].time) - s[2].time;
  size_t m = std::min<size_t>(s.size(), 30);
  size_t same = 0;
  for (size_t i = 4; i < m; ++i) {
    if (Dt(s, i) == d) ++same;
  }
  return 4 + same + 3 >= m ? d : 0;
}

void MarkGlides(const Samples& s, Records& r, int64_t interval) {
  if (interval == 0) {
    MarkByGap(s, r);
  } else if (interval <= 2) {
    // A negative interval gives a negative tolerance: nothing is straight.
    MarkByLine(s, r, static_cast<double>(interval) * kOffLinePerSecond);
  } else {
    MarkByTurn(r);
  }
}

void DetectGlides(const Samples& s, AnalysisState& state) {
  Records& r = state.samples;
  size_t start = 0;
  for (size_t i = 1; i < r.size(); ++i) {
    if (r[i].glide == kMarkFirst) start = i;
    if (r[i].glide != kMarkLast) continue;
    if (start >= 1 && static_cast<int64_t>(s[i].time) - s[start].time > kShortestGlide) {
      GlideRecord g;
      g.start = static_cast<int32_t>(start - 1);
      g.end = static_cast<int32_t>(i - 1);
      state.glides.push_back(g);
    } else {
      for (size_t k = start; k <= i; ++k) r[k].glide = kMarkNone;
    }
    start = i;
  }
}

void EvaluateGlides(const Samples& s, const std::vector<double>& steps, AnalysisState& state) {
  for (GlideRecord& g : state.glides) {
    size_t first = static_cast<size_t>(g.start), end = static_cast<size_t>(g.end);
    g.duration = static_cast<int32_t>(static_cast<int64_t>(s[end - 1].time) - s[first].time);
    double distance = 0.0;
    for (size_t j = first; j < end; ++j) distance += steps[j + 1];
    g.distance = distance;
    g.height_loss = s[first].altitude - s[end].altitude;
    // A glide logged within one second has no speed; it reports 0.
    g.speed = g.duration != 0 ? distance / g.duration * kMetresPerSecondToKmh : 0.0;
    g.glide_ratio = g.height_loss != 0.0 ? distance / g.height_loss : kNoHeightLossRatio;
  }
}

}  // namespace soarscope
