// Centering detection: course and turn rate between samples, the turn rate
// with its jumps through north filtered and smoothed, the circling status of
// every sample, and the circles turned each way.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "flight_data.h"
#include "terrameter/terrameter.h"

namespace soarscope {
namespace {

// The double nearest 1/7; the average multiplies by it rather than dividing.
constexpr double kOneSeventh = 0.14285714285714285;

// Moves the end mark of the episode ending at i back over the samples that
// hardly turn; an episode trimmed back to its start is dropped.
void TrimEpisodeEnd(Records& r, size_t i, double threshold) {
  size_t j = i;
  bool stopped_by_turn = false;
  while (true) {
    if (!(std::fabs(r[j].turn_rate) < threshold)) {
      stopped_by_turn = true;
      break;
    }
    r[j - 1].centering = r[j].centering;
    r[j].centering = kMarkNone;
    --j;
    if (j <= 1) break;
  }
  if (stopped_by_turn && j > 0 && r[j - 1].centering == kMarkNone) r[j].centering = kMarkNone;
}

}  // namespace

void ComputeCourse(const Samples& s, Records& r) {
  size_t n = s.size();
  if (n < 2) return;
  for (size_t i = 1; i < n; ++i) {
    r[i].course =
        CalcDirection(s[i - 1].latitude, s[i - 1].longitude, s[i].latitude, s[i].longitude);
  }
  r[0].course = r[1].course;
  // The course difference is not unwrapped: a pass through north shows as a
  // jump of about 360 degrees, which the filter and the circle counts use.
  r[0].turn_rate = 0.0;
  for (size_t i = 1; i < n; ++i) {
    int64_t dt = Dt(s, i);
    r[i].turn_rate =
        dt == 0 ? r[i - 1].turn_rate : (r[i].course - r[i - 1].course) / static_cast<double>(dt);
  }
  r[0].turn_rate = r[1].turn_rate;
}

void FilterAndSmooth(Records& r, double max_turn_rate) {
  size_t n = r.size();
  if (n >= 3) {
    for (size_t i = 1; i + 1 < n; ++i) {
      if (std::fabs(r[i].turn_rate) <= max_turn_rate) {
        r[i].filtered = r[i].turn_rate;
        continue;
      }
      // A jump through north: take the last sound value of up to six samples back.
      size_t low = i > 8 ? i - 7 : 1;
      for (size_t j = i - 1; j > low; --j) {
        if (std::fabs(r[j].turn_rate) < max_turn_rate) {
          r[i].filtered = r[j].turn_rate;
          break;
        }
      }
    }
  }
  if (n >= 7) {
    for (size_t c = 3; c + 4 <= n; ++c) {
      double sum = r[c - 3].filtered + r[c - 2].filtered + r[c - 1].filtered + r[c].filtered +
                   r[c + 1].filtered + r[c + 2].filtered + r[c + 3].filtered;
      r[c].smoothed = sum * kOneSeventh;
    }
  }
  for (size_t i = 0; i < std::min<size_t>(3, n); ++i) {
    r[i].smoothed = 0.0;
    r[n - 1 - i].smoothed = 0.0;
  }
}

void MarkCentering(Records& r, double threshold) {
  int sense = 0;
  for (size_t i = 0; i < r.size(); ++i) {
    double x = r[i].smoothed;
    if (x >= threshold) {
      r[i].centering = sense != 0 ? kMarkInside : kMarkFirst;
      if (sense == 0) sense = 1;
    } else if (x <= -threshold) {
      r[i].centering = sense != 0 ? -kMarkInside : -kMarkFirst;
      if (sense == 0) sense = -1;
    } else {
      r[i].centering = sense > 0 ? kMarkLast : (sense < 0 ? -kMarkLast : kMarkNone);
      if (sense != 0 && i >= 2) TrimEpisodeEnd(r, i, threshold);
      sense = 0;
    }
  }
}

void RemoveShortEpisodes(Records& r, double max_turn_rate) {
  size_t start = 0;
  for (size_t i = 0; i < r.size(); ++i) {
    int status = std::abs(r[i].centering);
    if (status == kMarkFirst) start = i;
    if (status != kMarkLast) continue;
    int passes = 0;
    for (size_t k = start; k <= i; ++k) {
      if (std::fabs(r[k].turn_rate) > max_turn_rate) ++passes;
    }
    // Fewer than three passes through north: not circling.
    if (passes < 3) {
      for (size_t k = start; k <= i; ++k) r[k].centering = kMarkNone;
    }
  }
}

void CountCircles(AnalysisState& state) {
  for (const SampleAnalysis& a : state.samples) {
    if (a.turn_rate < -state.max_turn_rate) ++state.cw_count;
    if (a.turn_rate > state.max_turn_rate) ++state.ccw_count;
  }
}

}  // namespace soarscope
