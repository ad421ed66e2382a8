// The FCC series and the WGS84 geodesic, and their bounds over boxes.
#include "distance.h"

#include <GeographicLib/Geodesic.hpp>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace scorepath {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
constexpr double kHalfTurn = 180.0;
constexpr double kFullTurn = 360.0;
// Bounds are widened by this share of themselves, far more than the
// rounding error of the distance they bound.
constexpr double kBoundMargin = 1e-9;
constexpr double kNoBound = std::numeric_limits<double>::infinity();

// The FCC series' scales, km per degree of latitude (K1) and of longitude
// (K2), from c = cos(mean latitude); the cosines of its multiples come from
// c by the multiple-angle formulas. K1 grows and K2 shrinks as the mean
// latitude leaves the equator. The cos(2 ML) term of K1 is 0.566605, as the
// contests' scorers compute it (the FCC's printed series has 0.56605, which
// moves a 165 km meridian leg by 0.3 m and can tip its rounding).
double K1(double c) {
  const double cos2 = 2.0 * c * c - 1.0;
  const double cos4 = 2.0 * cos2 * cos2 - 1.0;
  return 111.13209 - 0.566605 * cos2 + 0.00120 * cos4;
}
double K2(double c) {
  const double c2 = c * c;
  const double cos3 = c * (4.0 * c2 - 3.0);
  const double cos5 = c * (16.0 * c2 * c2 - 20.0 * c2 + 5.0);
  return 111.41513 * c - 0.09455 * cos3 + 0.00012 * cos5;
}

// The longitude difference the short way round. A continuous track's
// longitudes differ by more than half a turn only when it spans more.
double ShortLongitudeDifference(double dlon) {
  return std::fabs(dlon) > kHalfTurn ? std::remainder(dlon, kFullTurn) : dlon;
}

double Fcc(double cosMean, double dlat, double dlon) {
  const double x = K1(cosMean) * dlat;
  const double y = K2(cosMean) * ShortLongitudeDifference(dlon);
  return std::sqrt(x * x + y * y);
}

// The greatest and least absolute differences between a value in
// [aMin, aMax] and one in [bMin, bMax].
double MostApart(double aMin, double aMax, double bMin, double bMax) {
  return std::max({0.0, aMax - bMin, bMax - aMin});
}
double LeastApart(double aMin, double aMax, double bMin, double bMax) {
  return std::max({0.0, aMin - bMax, bMin - aMax});
}

// The cosines of the least and the greatest |mean latitude| of a fix of
// box a and a fix of box b, from the halves' cosines and sines (the mean
// latitudes lie within the means of the boxes' bounds).
struct MeanCosines {
  double ofLeast, ofMost;
};
MeanCosines MeanCosinesOf(const FccBox& a, const FccBox& b) {
  const double low = a.cosMin * b.cosMin - a.sinMin * b.sinMin;
  const double high = a.cosMax * b.cosMax - a.sinMax * b.sinMax;
  const bool spansEquator = a.latMin + b.latMin <= 0.0 && a.latMax + b.latMax >= 0.0;
  return {spansEquator ? 1.0 : std::max(low, high), std::min(low, high)};
}

// The most a leg between boxes a and b can be scaled up against one of
// the legs whose mean latitudes give `to`: the greatest ratio of the
// scales at a mean latitude of a and b to the scales at one of `to`.
double MostScaleRatio(const MeanCosines& of, const MeanCosines& to) {
  const double k2Least = K2(to.ofMost);
  if (!(k2Least > 0.0)) return kNoBound;
  return std::max(K1(of.ofMost) / K1(to.ofLeast), K2(of.ofLeast) / k2Least);
}

// True when the track's continuous longitudes span more than half a turn:
// then a raw longitude difference can exceed the short one, and gives no
// lower bound.
bool Wraps(const Track& track) {
  if (track.lon.empty()) return false;
  const auto [lo, hi] = std::minmax_element(track.lon.begin(), track.lon.end());
  return *hi - *lo > kHalfTurn;
}

// The WGS84 ellipsoid, km.
constexpr double kEquatorRadiusKm = 6378.137;
constexpr double kFlattening = 1.0 / 298.257223563;
constexpr double kEccentricitySquared = kFlattening * (2.0 - kFlattening);
constexpr double kPolarRadiusKm = kEquatorRadiusKm * (1.0 - kFlattening);
// No radius of curvature of the ellipsoid is greater than a²/b or less
// than b²/a.
constexpr double kMostCurvatureRadiusKm = kEquatorRadiusKm * kEquatorRadiusKm / kPolarRadiusKm;
constexpr double kLeastCurvatureRadiusKm = kPolarRadiusKm * kPolarRadiusKm / kEquatorRadiusKm;
// The geodesics are computed to far better than this, km.
constexpr double kGeodesicErrorKm = 1e-8;
// Up to this chord (as a share of the tightest curvature's diameter) the
// arc bound below holds, and its series stays close.
constexpr double kArcSeriesLimit = 0.5;

// The longest geodesic over a chord, km. A geodesic bends no more than the
// tightest curvature of the ellipsoid, so its chord is no shorter than that
// of a circular arc of the same length on that curvature (Schur's
// comparison, for arcs up to half that circle, which every geodesic over a
// chord up to the limit is: the angle between the ellipsoid's normals at
// its ends is at most 2 asin(chord / (2 b²/a)), and the geodesic no longer
// than a²/b times that angle). The arc 2R asin(x), x = chord / 2R, is
// bounded by x + x³ / (6 (1 - x²)), as no coefficient of asin's series
// after the first exceeds 1/6.
double ArcOver(double chord) {
  const double x = chord / (2.0 * kLeastCurvatureRadiusKm);
  double arc = 0.0;
  if (x <= kArcSeriesLimit) {
    arc = 2.0 * kLeastCurvatureRadiusKm * (x + x * x * x / (6.0 * (1.0 - x * x)));
  } else {
    arc = 2.0 * kMostCurvatureRadiusKm * std::asin(std::min(1.0, x));
  }
  return arc * (1.0 + kBoundMargin) + kGeodesicErrorKm;
}

// The shortest geodesic over a chord: the chord itself.
double ChordUnder(double chord) {
  return std::max(0.0, chord * (1.0 - kBoundMargin) - kGeodesicErrorKm);
}

}  // namespace

FccDistance::FccDistance(const Track& track) : track_(track), wraps_(Wraps(track)) {
  const int32_t n = track.size();
  cosHalf_.resize(static_cast<size_t>(n));
  sinHalf_.resize(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const double half = track.lat[static_cast<size_t>(i)] * kRadiansPerDegree / 2.0;
    cosHalf_[static_cast<size_t>(i)] = std::cos(half);
    sinHalf_[static_cast<size_t>(i)] = std::sin(half);
  }
}

double FccDistance::operator()(int32_t i, int32_t j) const {
  const auto a = static_cast<size_t>(i), b = static_cast<size_t>(j);
  // cos((φ1 + φ2) / 2) from the halves' cosines and sines.
  const double cosMean = cosHalf_[a] * cosHalf_[b] - sinHalf_[a] * sinHalf_[b];
  return Fcc(cosMean, track_.lat[b] - track_.lat[a], track_.lon[b] - track_.lon[a]);
}

FccBox FccDistance::Of(int32_t i) const {
  const auto k = static_cast<size_t>(i);
  return {track_.lat[k], track_.lat[k], track_.lon[k], track_.lon[k],
          cosHalf_[k],   sinHalf_[k],   cosHalf_[k],   sinHalf_[k]};
}

FccBox FccDistance::Join(const FccBox& a, const FccBox& b) {
  const FccBox& low = a.latMin <= b.latMin ? a : b;
  const FccBox& high = a.latMax >= b.latMax ? a : b;
  return {low.latMin,
          high.latMax,
          std::min(a.lonMin, b.lonMin),
          std::max(a.lonMax, b.lonMax),
          low.cosMin,
          low.sinMin,
          high.cosMax,
          high.sinMax};
}

double FccDistance::Upper(const FccBox& a, const FccBox& b) const {
  const MeanCosines mean = MeanCosinesOf(a, b);
  const double x = K1(mean.ofMost) * MostApart(a.latMin, a.latMax, b.latMin, b.latMax);
  const double y =
      K2(mean.ofLeast) * std::min(kHalfTurn, MostApart(a.lonMin, a.lonMax, b.lonMin, b.lonMax));
  return std::sqrt(x * x + y * y) * (1.0 + kBoundMargin);
}

double FccDistance::Lower(const FccBox& a, const FccBox& b) const {
  const MeanCosines mean = MeanCosinesOf(a, b);
  const double x = K1(mean.ofLeast) * LeastApart(a.latMin, a.latMax, b.latMin, b.latMax);
  const double y =
      wraps_ ? 0.0
             : std::max(0.0, K2(mean.ofMost)) * LeastApart(a.lonMin, a.lonMax, b.lonMin, b.lonMax);
  return std::sqrt(x * x + y * y) * (1.0 - kBoundMargin);
}

// With s the scales at the mean latitude of a and b, d(a, b) = |a - b|_s
// <= |a - p|_s + |p - b|_s, and each of these is at most the greatest
// ratio of s to its own leg's scales times that leg. Across more than half
// a turn of longitude the short differences do not add up, and no bound
// is given.
Stretch FccDistance::Via(const FccBox& from, const FccBox& pivot, const FccBox& to) const {
  if (wraps_) return {kNoBound, kNoBound};
  const MeanCosines direct = MeanCosinesOf(from, to);
  const double toPivot = MostScaleRatio(direct, MeanCosinesOf(from, pivot));
  const double fromPivot = MostScaleRatio(direct, MeanCosinesOf(pivot, to));
  return {toPivot * (1.0 + kBoundMargin), fromPivot * (1.0 + kBoundMargin)};
}

GeodesicDistance::GeodesicDistance(const Track& track) : track_(track) {
  const auto n = static_cast<size_t>(track.size());
  x_.resize(n);
  y_.resize(n);
  z_.resize(n);
  for (size_t k = 0; k < n; ++k) {
    const double lat = track.lat[k] * kRadiansPerDegree, lon = track.lon[k] * kRadiansPerDegree;
    const double sinLat = std::sin(lat);
    const double normal =
        kEquatorRadiusKm / std::sqrt(1.0 - kEccentricitySquared * sinLat * sinLat);
    x_[k] = normal * std::cos(lat) * std::cos(lon);
    y_[k] = normal * std::cos(lat) * std::sin(lon);
    z_[k] = normal * (1.0 - kEccentricitySquared) * sinLat;
  }
}

double GeodesicDistance::operator()(int32_t i, int32_t j) const {
  const auto a = static_cast<size_t>(i), b = static_cast<size_t>(j);
  return GeodesicKm(track_.lat[a], track_.lon[a], track_.lat[b], track_.lon[b]);
}

double GeodesicDistance::Chord(int32_t i, int32_t j) const {
  const auto a = static_cast<size_t>(i), b = static_cast<size_t>(j);
  const double dx = x_[a] - x_[b], dy = y_[a] - y_[b], dz = z_[a] - z_[b];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double GeodesicDistance::UpperOf(int32_t i, int32_t j) const {
  return ArcOver(Chord(i, j));
}

double GeodesicDistance::LowerOf(int32_t i, int32_t j) const {
  return ChordUnder(Chord(i, j));
}

GeodesicBox GeodesicDistance::Of(int32_t i) const {
  const auto k = static_cast<size_t>(i);
  return {x_[k], x_[k], y_[k], y_[k], z_[k], z_[k]};
}

GeodesicBox GeodesicDistance::Join(const GeodesicBox& a, const GeodesicBox& b) {
  return {std::min(a.xMin, b.xMin), std::max(a.xMax, b.xMax), std::min(a.yMin, b.yMin),
          std::max(a.yMax, b.yMax), std::min(a.zMin, b.zMin), std::max(a.zMax, b.zMax)};
}

double GeodesicDistance::Upper(const GeodesicBox& a, const GeodesicBox& b) const {
  const double dx = MostApart(a.xMin, a.xMax, b.xMin, b.xMax);
  const double dy = MostApart(a.yMin, a.yMax, b.yMin, b.yMax);
  const double dz = MostApart(a.zMin, a.zMax, b.zMin, b.zMax);
  return ArcOver(std::sqrt(dx * dx + dy * dy + dz * dz));
}

double GeodesicDistance::Lower(const GeodesicBox& a, const GeodesicBox& b) const {
  const double dx = LeastApart(a.xMin, a.xMax, b.xMin, b.xMax);
  const double dy = LeastApart(a.yMin, a.yMax, b.yMin, b.yMax);
  const double dz = LeastApart(a.zMin, a.zMax, b.zMin, b.zMax);
  return ChordUnder(std::sqrt(dx * dx + dy * dy + dz * dz));
}

// The geodesic distance is a metric: the triangle inequality holds as it
// is (the bounds' absolute margin covers the geodesics' own error).
Stretch GeodesicDistance::Via(const GeodesicBox&, const GeodesicBox&, const GeodesicBox&) const {
  return {1.0, 1.0};
}

double FccKm(double lat1, double lon1, double lat2, double lon2) {
  const double h1 = lat1 * kRadiansPerDegree / 2.0, h2 = lat2 * kRadiansPerDegree / 2.0;
  const double cosMean = std::cos(h1) * std::cos(h2) - std::sin(h1) * std::sin(h2);
  return Fcc(cosMean, lat2 - lat1, lon2 - lon1);
}

double GeodesicKm(double lat1, double lon1, double lat2, double lon2) {
  double metres = 0.0;
  GeographicLib::Geodesic::WGS84().Inverse(lat1, lon1, lat2, lon2, metres);
  return metres / 1000.0;
}

}  // namespace scorepath
