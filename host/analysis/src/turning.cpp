#include "turning.h"

#include <algorithm>
#include <cmath>

#include "terrameter/terrameter.h"

namespace tavrel::pilot {
namespace {

// First look: half a minute, enough to hold a whole circle.
constexpr double kRoughHalfWindow = 15.0;  // seconds
// Ground velocities must scatter this much about their mean (root mean
// square) for the window to hold a circle rather than noise.
constexpr double kRoughSpread = 3.0;  // m/s
// Only velocities this far from the mean give a trustworthy direction.
constexpr double kRoughMinResidual = 2.0;  // m/s
constexpr double kRoughRate = 6.0;         // degrees per second

// Air velocities below this give no heading.
constexpr double kMinAirSpeed = 1.0;  // m/s
// Turn rates are taken over at least this long, and two logging intervals.
constexpr double kTurnWindow = 8.0;  // seconds
constexpr double kEnterRate = 8.0;   // degrees per second
constexpr double kStayRate = 4.0;    // degrees per second

double Bearing(Vec2 v) {
  return rad2deg(std::atan2(v.e, v.n));
}

// The change from bearing a to bearing b, in (-180, 180].
double Turn(double a, double b) {
  double d = std::remainder(b - a, 360.0);
  return d == -180.0 ? 180.0 : d;
}

int8_t RoughTurn(const Track& track, size_t i) {
  const Span w = Window(track, i, kRoughHalfWindow, true);
  const std::vector<Fix>& f = track.fixes;
  const double count = static_cast<double>(w.last - w.first + 1);
  Vec2 mean;
  for (size_t j = w.first; j <= w.last; ++j) {
    mean.e += f[j].v.e / count;
    mean.n += f[j].v.n / count;
  }
  double spread = 0.0, winding = 0.0;
  for (size_t j = w.first; j <= w.last; ++j) {
    const Vec2 r{f[j].v.e - mean.e, f[j].v.n - mean.n};
    spread += (r.e * r.e + r.n * r.n) / count;
    if (j == w.first) continue;
    const Vec2 q{f[j - 1].v.e - mean.e, f[j - 1].v.n - mean.n};
    if (std::hypot(r.e, r.n) < kRoughMinResidual || std::hypot(q.e, q.n) < kRoughMinResidual) {
      continue;
    }
    winding += Turn(Bearing(q), Bearing(r));
  }
  const double span = f[w.last].t - f[w.first].t;
  if (span <= 0.0 || std::sqrt(spread) < kRoughSpread) return kStraight;
  const double rate = winding / span;
  return rate >= kRoughRate ? kRight : rate <= -kRoughRate ? kLeft : kStraight;
}

// Heading at time t, between the fixes of the piece `piece`.
double HeadingAt(const Track& track, const std::vector<double>& heading, Span piece, double t) {
  const std::vector<Fix>& f = track.fixes;
  if (t <= f[piece.first].t) return heading[piece.first];
  if (t >= f[piece.last].t) return heading[piece.last];
  const auto it = std::lower_bound(f.begin() + static_cast<ptrdiff_t>(piece.first),
                                   f.begin() + static_cast<ptrdiff_t>(piece.last) + 1, t,
                                   [](const Fix& x, double v) { return x.t < v; });
  const size_t k = static_cast<size_t>(it - f.begin());
  const double u = (t - f[k - 1].t) / (f[k].t - f[k - 1].t);
  return heading[k - 1] + u * (heading[k] - heading[k - 1]);
}

}  // namespace

Labels RoughCircling(const Track& track, const Labels& ground) {
  Labels labels(ground.size(), kStraight);
  for (size_t i = 0; i < labels.size(); ++i) {
    labels[i] = ground[i] == kGround ? int8_t{kGround} : RoughTurn(track, i);
  }
  return labels;
}

std::vector<double> AirHeadings(const Track& track, const WindField& wind) {
  if (track.fixes.empty()) return {};
  return AirHeadings(track, wind, {0, track.fixes.size() - 1});
}

std::vector<double> AirHeadings(const Track& track, const WindField& wind, Span span) {
  const std::vector<Fix>& f = track.fixes;
  std::vector<double> heading(f.size(), 0.0);
  double last = 0.0;  // last bearing seen, degrees
  for (size_t i = span.first; i <= span.last; ++i) {
    const Vec2 w = wind.At(f[i].t);
    const Vec2 air{f[i].v.e - w.e, f[i].v.n - w.n};
    const bool known = std::hypot(air.e, air.n) >= kMinAirSpeed;
    const double bearing = known ? Bearing(air) : last;
    const bool joined = i > span.first && f[i].piece == f[i - 1].piece;
    heading[i] = i == span.first ? bearing : heading[i - 1] + (joined ? Turn(last, bearing) : 0.0);
    last = bearing;
  }
  return heading;
}

double TurnWindow(const Track& track) {
  return std::max(kTurnWindow, 2.0 * track.interval);
}

std::vector<double> TurnRates(const Track& track, const std::vector<double>& heading,
                              double window) {
  const std::vector<Fix>& f = track.fixes;
  std::vector<double> rates(f.size(), 0.0);
  for (size_t i = 0; i < f.size(); ++i) {
    const Span piece = track.pieces[f[i].piece];
    const double t0 = std::max(f[piece.first].t, f[i].t - window / 2.0);
    const double t1 = std::min(f[piece.last].t, f[i].t + window / 2.0);
    if (t1 - t0 < window / 4.0) continue;
    rates[i] =
        (HeadingAt(track, heading, piece, t1) - HeadingAt(track, heading, piece, t0)) / (t1 - t0);
  }
  return rates;
}

Labels CirclingLabels(const std::vector<double>& rates, const Labels& ground) {
  Labels labels(rates.size(), kStraight);
  int8_t sense = kStraight;
  for (size_t i = 0; i < rates.size(); ++i) {
    if (ground[i] == kGround) {
      labels[i] = kGround;
      sense = kStraight;
      continue;
    }
    const double r = rates[i];
    if (sense != kStraight && sense * r < kStayRate) sense = kStraight;
    if (sense == kStraight && std::fabs(r) >= kEnterRate) sense = r > 0.0 ? kRight : kLeft;
    labels[i] = sense;
  }
  return labels;
}

}  // namespace tavrel::pilot
