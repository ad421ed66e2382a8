// Standing still: over half a minute around the fix the glider neither moves
// away, nor goes anywhere fast, nor changes its height. Circling in still
// air moves it nowhere but keeps its speed; a glide into a strong head wind
// is slow but moves it on and sinks.
#include "ground.h"

#include <cmath>

namespace tavrel::pilot {
namespace {

constexpr double kHalfWindow = 15.0;      // seconds either side of the fix
constexpr double kStillMeanSpeed = 2.5;   // m/s, mean ground speed in the window below this
constexpr double kStillDriftSpeed = 1.0;  // m/s, distance across the window over its time
constexpr double kMinGround = 30.0;       // seconds, shorter stops are not landings
// A glider on the ground (standing, walking, rolling out) keeps within this
// height; one in the air without lift sinks a metre a second.
constexpr double kGroundHeight = 10.0;  // metres
// Beyond its window the stop reaches out over the fixes slower than this
// that keep within kGroundHeight of its edge.
constexpr double kMovingSpeed = 3.0;  // m/s

double SpeedOf(const Fix& f) {
  return std::hypot(f.v.e, f.v.n);
}

// Only a window that spans half its time or more can tell (a fix alone
// between pauses in logging cannot).
bool StandsStill(const Track& track, size_t i) {
  const Span w = Window(track, i, kHalfWindow, true);
  const std::vector<Fix>& f = track.fixes;
  if (f[w.last].t - f[w.first].t < kHalfWindow) return false;
  double sum = 0.0;
  for (size_t j = w.first; j <= w.last; ++j) sum += SpeedOf(f[j]);
  const double mean = sum / static_cast<double>(w.last - w.first + 1);
  const double span = f[w.last].t - f[w.first].t;
  const Vec2 d = Offset(f[w.first], f[w.last]);
  const double drift = span > 0.0 ? std::hypot(d.e, d.n) / span : 0.0;
  const bool level = std::fabs(f[w.last].alt - f[w.first].alt) <= kGroundHeight;
  return mean < kStillMeanSpeed && drift < kStillDriftSpeed && level;
}

// Fix i goes on from a stop whose edge is fix `edge`: slowly, at its height.
bool GoesOn(const std::vector<Fix>& f, size_t edge, size_t i) {
  return SpeedOf(f[i]) < kMovingSpeed && std::fabs(f[i].alt - f[edge].alt) <= kGroundHeight;
}

// Widens each ground run over the slow fixes next to it at its height.
void Widen(const Track& track, Labels* labels) {
  const std::vector<Fix>& f = track.fixes;
  for (const Run& run : Runs(*labels)) {
    if (run.label != kGround) continue;
    for (size_t i = run.last + 1; i < f.size() && GoesOn(f, run.last, i); ++i) {
      (*labels)[i] = kGround;
    }
    for (size_t i = run.first; i > 0 && GoesOn(f, run.first, i - 1); --i) {
      (*labels)[i - 1] = kGround;
    }
  }
}

}  // namespace

Labels GroundLabels(const Track& track) {
  Labels labels(track.fixes.size(), kStraight);
  for (size_t i = 0; i < labels.size(); ++i) {
    if (StandsStill(track, i)) labels[i] = kGround;
  }
  std::vector<Run> runs = Runs(labels);
  for (size_t k = 0; k < runs.size(); ++k) {
    if (runs[k].label == kGround && Duration(track, runs, k) < kMinGround) {
      Relabel(&labels, runs[k], kStraight);
    }
  }
  Widen(track, &labels);
  return labels;
}

}  // namespace tavrel::pilot
