// Building the fixes from the samples: order, spikes, gaps, velocity, altitude.
#include "track.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "terrameter/terrameter.h"

namespace tavrel::pilot {
namespace {

// Faster than any glider flies: a fix this far from both neighbours is a spike.
constexpr double kMaxSpeed = 120.0;  // m/s
// A pause in logging longer than this, and longer than four usual
// intervals, breaks the track: no heading or velocity is taken across it.
constexpr double kGapSeconds = 20.0;
constexpr double kGapIntervals = 4.0;
// Velocity: least-squares slope of the positions within this many seconds
// of the fix (at least one interval), which averages out metres of noise.
constexpr double kVelocityHalfWindow = 2.0;
// Altitude: mean of the altitudes within this many seconds of the fix.
constexpr double kAltitudeHalfWindow = 1.0;

// A sample whose clock jumped ahead: the sample after it goes back to a
// time nearer to the last one kept (or, first of all, to the time of the
// sample after that, which follows on).
bool TimeSpike(const std::vector<Sample>& samples, size_t i, const Sample* kept) {
  if (i + 1 >= samples.size() || samples[i + 1].time >= samples[i].time) return false;
  const int64_t t = samples[i].time, next = samples[i + 1].time;
  if (kept != nullptr) return t > kept->time && std::llabs(next - kept->time) < t - kept->time;
  return i + 2 < samples.size() && samples[i + 2].time >= next && samples[i + 2].time < t;
}

// Samples in strictly increasing time; a sample with the time of the one
// before it replaces it, one with an earlier time or one whose time jumped
// ahead and back is left out.
std::vector<Fix> Ordered(const std::vector<Sample>& samples) {
  std::vector<Fix> fixes;
  const Sample* kept = nullptr;
  for (size_t i = 0; i < samples.size(); ++i) {
    const Sample& s = samples[i];
    if (!std::isfinite(s.lat) || !std::isfinite(s.lon) || !std::isfinite(s.alt)) continue;
    if (TimeSpike(samples, i, kept)) continue;
    if (kept != nullptr && s.time < kept->time) continue;
    if (kept != nullptr && s.time == kept->time) fixes.pop_back();
    Fix f;
    f.sample = static_cast<int32_t>(i);
    f.t = static_cast<double>(s.time);
    f.lat = s.lat;
    f.lon = s.lon;
    f.alt = s.alt;
    fixes.push_back(f);
    kept = &s;
  }
  return fixes;
}

double Speed(const Fix& a, const Fix& b) {
  return Distance(a, b) / std::max(1.0, b.t - a.t);
}

// Drops each fix that is far from both neighbours while they are close to
// each other; and the first (last) fix when it is far from the next (the
// one before) while that one is close to its own next (the one before).
std::vector<Fix> WithoutSpikes(const std::vector<Fix>& fixes) {
  const auto far = [](const Fix& a, const Fix& b) { return Speed(a, b) > kMaxSpeed; };
  const size_t n = fixes.size();
  std::vector<Fix> kept;
  for (size_t i = 0; i < n; ++i) {
    const Fix& b = fixes[i];
    if (kept.empty() && i + 2 < n && far(b, fixes[i + 1]) && !far(fixes[i + 1], fixes[i + 2])) {
      continue;
    }
    if (!kept.empty() && i + 1 < n && far(kept.back(), b) && far(b, fixes[i + 1]) &&
        !far(kept.back(), fixes[i + 1])) {
      continue;
    }
    if (i + 1 == n && kept.size() >= 2 && far(kept.back(), b) &&
        !far(kept[kept.size() - 2], kept.back())) {
      continue;
    }
    kept.push_back(b);
  }
  if (!kept.empty()) {
    const double origin = kept.front().t;
    for (Fix& f : kept) f.t -= origin;
  }
  return kept;
}

double MedianInterval(const std::vector<Fix>& fixes) {
  std::vector<double> steps;
  for (size_t i = 1; i < fixes.size(); ++i) steps.push_back(fixes[i].t - fixes[i - 1].t);
  if (steps.empty()) return 1.0;
  std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
  return std::max(1.0, steps[steps.size() / 2]);
}

Vec2 Velocity(const Track& track, size_t i, double half) {
  const Span w = Window(track, i, half, true);
  const size_t lo = w.first, hi = w.last;
  const std::vector<Fix>& f = track.fixes;
  double mt = 0.0, me = 0.0, mn = 0.0, count = static_cast<double>(hi - lo + 1);
  for (size_t j = lo; j <= hi; ++j) {
    Vec2 d = Offset(f[i], f[j]);
    mt += f[j].t / count;
    me += d.e / count;
    mn += d.n / count;
  }
  double stt = 0.0, ste = 0.0, stn = 0.0;
  for (size_t j = lo; j <= hi; ++j) {
    Vec2 d = Offset(f[i], f[j]);
    double dt = f[j].t - mt;
    stt += dt * dt;
    ste += dt * (d.e - me);
    stn += dt * (d.n - mn);
  }
  return stt > 0.0 ? Vec2{ste / stt, stn / stt} : Vec2{};
}

double MeanAltitude(const Track& track, const std::vector<double>& alts, size_t i) {
  const Span w = Window(track, i, kAltitudeHalfWindow, false);
  double sum = 0.0;
  for (size_t j = w.first; j <= w.last; ++j) sum += alts[j];
  return sum / static_cast<double>(w.last - w.first + 1);
}

// Breaks the fixes into pieces at every pause in logging.
void SplitIntoPieces(Track* track) {
  const double gap = std::max(kGapSeconds, kGapIntervals * track->interval);
  std::vector<Fix>& f = track->fixes;
  for (size_t i = 0; i < f.size(); ++i) {
    if (i == 0 || f[i].t - f[i - 1].t > gap) track->pieces.push_back({i, i});
    track->pieces.back().last = i;
    f[i].piece = track->pieces.size() - 1;
  }
}

}  // namespace

Vec2 Offset(const Fix& a, const Fix& b) {
  // Metres per degree of a great circle on the library's sphere.
  static const double kMetresPerDegree = CalcDistance(0.0, 0.0, 0.0, 1.0, 0.0);
  double dlon = std::remainder(b.lon - a.lon, 360.0);
  return {dlon * kMetresPerDegree * std::cos(deg2rad(a.lat)), (b.lat - a.lat) * kMetresPerDegree};
}

double Distance(const Fix& a, const Fix& b) {
  return CalcDistance(a.lat, a.lon, b.lat, b.lon, 0.0);
}

Span Window(const Track& track, size_t i, double half, bool neighbour) {
  const std::vector<Fix>& f = track.fixes;
  const Span piece = track.pieces[f[i].piece];
  Span w{i, i};
  while (w.first > piece.first && f[i].t - f[w.first - 1].t <= half) --w.first;
  while (w.last < piece.last && f[w.last + 1].t - f[i].t <= half) ++w.last;
  if (neighbour && w.first == w.last && w.last < piece.last) ++w.last;
  if (neighbour && w.first == w.last && w.first > piece.first) --w.first;
  return w;
}

Track MakeTrack(const std::vector<Sample>& samples) {
  Track track;
  track.fixes = WithoutSpikes(Ordered(samples));
  track.interval = MedianInterval(track.fixes);
  SplitIntoPieces(&track);
  std::vector<Fix>& f = track.fixes;
  const double half = std::max(kVelocityHalfWindow, track.interval);
  std::vector<double> alts;
  for (const Fix& x : f) alts.push_back(x.alt);
  for (size_t i = 0; i < f.size(); ++i) {
    f[i].v = Velocity(track, i, half);
    f[i].alt = MeanAltitude(track, alts, i);
  }
  return track;
}

}  // namespace tavrel::pilot
