#include "phases.h"

#include <algorithm>
#include <cmath>

#include "turning.h"

namespace tavrel::pilot {
namespace {

constexpr double kMinTurn = 180.0;     // degrees in one sense; less is a course change
constexpr double kMergeGap = 30.0;     // seconds of straight flight between circles
constexpr double kMinCircles = 360.0;  // degrees of turning in a circling phase
constexpr double kMinCircling = 30.0;  // seconds
constexpr double kEdgeFraction = 0.5;  // of the phase's median turn rate

double TurnOf(const std::vector<Run>& runs, size_t k, const std::vector<double>& heading) {
  return heading[RunEnd(runs, k)] - heading[runs[k].first];
}

void DropCourseChanges(Labels* labels, const std::vector<double>& heading) {
  const std::vector<Run> runs = Runs(*labels);
  for (size_t k = 0; k < runs.size(); ++k) {
    if (IsCircling(runs[k].label) && std::fabs(TurnOf(runs, k, heading)) < kMinTurn) {
      Relabel(labels, runs[k], kStraight);
    }
  }
}

void MergeGaps(const Track& track, Labels* labels) {
  const std::vector<Run> runs = Runs(*labels);
  for (size_t k = 1; k + 1 < runs.size(); ++k) {
    if (runs[k].label == kStraight && IsCircling(runs[k - 1].label) &&
        IsCircling(runs[k + 1].label) && Duration(track, runs, k) <= kMergeGap) {
      Relabel(labels, runs[k], runs[k - 1].label);
    }
  }
}

// Drops circling of less than kMinCircles or kMinCircling. Before its edges
// are refined a phase may fall short of its time by up to `slack` seconds,
// and of its turn by that time at its rate.
void DropShortCircling(const Track& track, Labels* labels, const std::vector<double>& heading,
                       double slack) {
  const std::vector<Run> runs = Runs(*labels);
  for (const Circling& c : CirclingPhases(runs)) {
    double turned = 0.0;
    for (size_t k = c.first_run; k <= c.last_run; ++k)
      turned += std::fabs(TurnOf(runs, k, heading));
    const double lasted =
        track.fixes[RunEnd(runs, c.last_run)].t - track.fixes[runs[c.first_run].first].t;
    const double widened = lasted + slack;
    if (lasted > 0.0 && turned * widened / lasted >= kMinCircles && widened >= kMinCircling) {
      continue;
    }
    for (size_t k = c.first_run; k <= c.last_run; ++k) Relabel(labels, runs[k], kStraight);
  }
}

double MedianRate(const std::vector<double>& rates, size_t first, size_t end) {
  std::vector<double> r;
  for (size_t i = first; i < end; ++i) r.push_back(std::fabs(rates[i]));
  if (r.empty()) return 0.0;
  std::nth_element(r.begin(), r.begin() + r.size() / 2, r.end());
  return r[r.size() / 2];
}

// The fixes within one turn window of fix i, from `lo` to `hi` at most.
Span Near(const Track& track, size_t i, size_t lo, size_t hi) {
  const std::vector<Fix>& f = track.fixes;
  const double window = TurnWindow(track);
  Span near{i, i};
  while (near.first > lo && f[near.first - 1].t >= f[i].t - window) --near.first;
  while (near.last < hi && f[near.last + 1].t <= f[i].t + window) ++near.last;
  return near;
}

// The fix nearest to where the glider turned from sinking to climbing (or
// back) at the lowest (highest) fix m, all within `lo` to `hi`: where the
// line through the heights of the fixes up to the one before m meets the
// line through those from the one after m. With fixes seconds apart the
// extreme fix may lie seconds outside the climb; the lines tell whether
// its neighbour lies nearer to the turn.
size_t Corner(const Track& track, size_t m, size_t lo, size_t hi) {
  const std::vector<Fix>& f = track.fixes;
  if (m <= lo || m >= hi || f[m - 1].piece != f[m + 1].piece) return m;
  const size_t p = m - 1, n = m + 1;
  const Span before = Near(track, p, lo, p), after = Near(track, n, n, hi);
  const size_t q = before.first, r = after.last;
  if (q == p || r == n || f[q].piece != f[p].piece || f[r].piece != f[n].piece) return m;
  const double a = (f[p].alt - f[q].alt) / (f[p].t - f[q].t);
  const double b = (f[r].alt - f[n].alt) / (f[r].t - f[n].t);
  if (a == b) return m;
  const double t = (f[n].alt - f[p].alt + a * f[p].t - b * f[n].t) / (a - b);
  size_t nearest = m;
  for (size_t i : {p, n}) {
    if (std::fabs(f[i].t - t) < std::fabs(f[nearest].t - t)) nearest = i;
  }
  return nearest;
}

// Moves the ends of a climb to where the glider starts and stops gaining
// height: near the last lowest fix by its start and the first highest by
// its end. The turn rate is taken over a window and lags the roll-in and
// the roll-out; the height tells where the thermal was entered and left.
void ClimbEdges(const Track& track, size_t lo, size_t hi, size_t* start, size_t* end) {
  const std::vector<Fix>& f = track.fixes;
  const Span first = Near(track, *start, lo, *end - 1);
  for (size_t i = first.first; i <= first.last; ++i) {
    if (f[i].alt <= f[*start].alt) *start = i;
  }
  *start = Corner(track, *start, lo, *end - 1);
  const Span last = Near(track, *end, *start + 1, hi);
  for (size_t i = last.last + 1; i-- > last.first;) {
    if (f[i].alt >= f[*end].alt) *end = i;
  }
  *end = Corner(track, *end, *start + 1, hi);
}

// Moves the ends of one circling phase (fixes a up to, not including, e)
// to where its turn rate passes the edge rate, within one turn window and
// never into another phase than the straight flight next to it.
void RefineEdges(const Track& track, const std::vector<Run>& runs, const Circling& c,
                 const std::vector<double>& rates, Labels* labels) {
  const std::vector<Fix>& f = track.fixes;
  const double window = TurnWindow(track);
  const size_t a = runs[c.first_run].first, e = RunEnd(runs, c.last_run);
  const double edge = kEdgeFraction * MedianRate(rates, a, e);
  const int8_t start_sense = runs[c.first_run].label, end_sense = runs[c.last_run].label;
  // The fixes that may join the phase: the straight flight either side.
  size_t lo = a, hi = e - 1;
  if (c.first_run > 0 && runs[c.first_run - 1].label == kStraight) lo = runs[c.first_run - 1].first;
  if (c.last_run + 1 < runs.size() && runs[c.last_run + 1].label == kStraight) {
    hi = runs[c.last_run + 1].last;
  }
  size_t start = a;
  for (size_t i = lo; i < e; ++i) {
    if (f[i].t < f[a].t - window) continue;
    if (f[i].t > f[a].t + window) break;
    if (start_sense * rates[i] >= edge) {
      start = i;
      break;
    }
  }
  size_t end = e;
  for (size_t i = hi + 1; i-- > start + 1;) {
    if (f[i].t > f[e].t + window) continue;
    if (f[i].t < f[e].t - window) break;
    if (end_sense * rates[i] >= edge) {
      end = i + 1;
      break;
    }
  }
  const size_t top = std::min(end, f.size() - 1);
  if (f[top].alt > f[start].alt) {
    end = top;
    ClimbEdges(track, lo, std::min(hi + 1, f.size() - 1), &start, &end);
  }
  for (size_t i = std::min(start, a); i < std::max(end, e); ++i) {
    if (i < start || i >= end) {
      (*labels)[i] = kStraight;
    } else if (!IsCircling((*labels)[i])) {
      (*labels)[i] = i < a ? start_sense : end_sense;
    }
  }
}

}  // namespace

std::vector<Circling> CirclingPhases(const std::vector<Run>& runs) {
  std::vector<Circling> phases;
  for (size_t k = 0; k < runs.size(); ++k) {
    if (!IsCircling(runs[k].label)) continue;
    if (!phases.empty() && phases.back().last_run + 1 == k) {
      phases.back().last_run = k;
    } else {
      phases.push_back({k, k});
    }
  }
  return phases;
}

Labels SettlePhases(const Track& track, Labels labels, const std::vector<double>& heading,
                    const std::vector<double>& rates) {
  DropCourseChanges(&labels, heading);
  MergeGaps(track, &labels);
  DropShortCircling(track, &labels, heading, TurnWindow(track));
  const std::vector<Run> runs = Runs(labels);
  for (const Circling& c : CirclingPhases(runs)) RefineEdges(track, runs, c, rates, &labels);
  DropShortCircling(track, &labels, heading, 0.0);
  return labels;
}

}  // namespace tavrel::pilot
