#include "circle_wind.h"

#include <array>
#include <cmath>

#include "terrameter/terrameter.h"

namespace tavrel::pilot {
namespace {

// A wind beyond this is taken for a fit that went wrong.
constexpr double kMaxWind = 40.0;  // m/s
// Ground velocities closer than this to their centre are no circle.
constexpr double kMinCircleSpeed = 2.0;  // m/s

template <size_t N>
struct Normal {
  std::array<std::array<double, N>, N> a{};
  std::array<double, N> b{};

  void Add(const std::array<double, N>& row, double y) {
    for (size_t r = 0; r < N; ++r) {
      for (size_t c = 0; c < N; ++c) a[r][c] += row[r] * row[c];
      b[r] += row[r] * y;
    }
  }

  // Gaussian elimination with partial pivoting; false when singular.
  bool Solve(std::array<double, N>* x) {
    for (size_t col = 0; col < N; ++col) {
      size_t pivot = col;
      for (size_t r = col + 1; r < N; ++r) {
        if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
      }
      if (std::fabs(a[pivot][col]) < 1e-9) return false;
      std::swap(a[pivot], a[col]);
      std::swap(b[pivot], b[col]);
      for (size_t r = col + 1; r < N; ++r) {
        double k = a[r][col] / a[col][col];
        for (size_t c = col; c < N; ++c) a[r][c] -= k * a[col][c];
        b[r] -= k * b[col];
      }
    }
    for (size_t r = N; r-- > 0;) {
      double s = b[r];
      for (size_t c = r + 1; c < N; ++c) s -= a[r][c] * (*x)[c];
      (*x)[r] = s / a[r][r];
    }
    return true;
  }
};

bool Plausible(Vec2 w) {
  return std::isfinite(w.e) && std::isfinite(w.n) && std::hypot(w.e, w.n) < kMaxWind;
}

}  // namespace

bool VelocityCircleCentre(const Track& track, Span span, Vec2* centre) {
  // |v|^2 = 2 v.c + k with k = r^2 - |c|^2, linear in (c, k).
  Normal<3> fit;
  for (size_t i = span.first; i <= span.last; ++i) {
    const Vec2 v = track.fixes[i].v;
    fit.Add({2.0 * v.e, 2.0 * v.n, 1.0}, v.e * v.e + v.n * v.n);
  }
  std::array<double, 3> x{};
  if (!fit.Solve(&x)) return false;
  const double radius2 = x[2] + x[0] * x[0] + x[1] * x[1];
  *centre = {x[0], x[1]};
  return radius2 >= kMinCircleSpeed * kMinCircleSpeed && Plausible(*centre);
}

bool CircleDrift(const Track& track, Span span, const std::vector<double>& heading, Vec2* wind) {
  // east = ce + we t + r cos h, north = cn + wn t - r sin h: the circle's
  // centre, the drift and the radius (signed by the sense of turning).
  const std::vector<Fix>& f = track.fixes;
  const double mid = (f[span.first].t + f[span.last].t) / 2.0;
  Normal<5> fit;
  for (size_t i = span.first; i <= span.last; ++i) {
    const Vec2 p = Offset(f[span.first], f[i]);
    const double t = f[i].t - mid, h = deg2rad(heading[i]);
    fit.Add({1.0, 0.0, t, 0.0, std::cos(h)}, p.e);
    fit.Add({0.0, 1.0, 0.0, t, -std::sin(h)}, p.n);
  }
  std::array<double, 5> x{};
  if (!fit.Solve(&x)) return false;
  *wind = {x[2], x[3]};
  return Plausible(*wind);
}

void WindField::Add(double t, Vec2 wind) {
  times_.push_back(t);
  winds_.push_back(wind);
}

Vec2 WindField::At(double t) const {
  if (times_.empty()) return {};
  if (t <= times_.front()) return winds_.front();
  if (t >= times_.back()) return winds_.back();
  size_t k = 1;
  while (times_[k] < t) ++k;
  const double u = (t - times_[k - 1]) / (times_[k] - times_[k - 1]);
  const Vec2 a = winds_[k - 1], b = winds_[k];
  return {a.e + u * (b.e - a.e), a.n + u * (b.n - a.n)};
}

}  // namespace tavrel::pilot
