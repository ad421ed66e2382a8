// The FCC series and the WGS84 geodesic, and their bounds over boxes.
#include "distance.h"

#include <GeographicLib/Geodesic.hpp>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace scorepath {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
constexpr double kHalfTurn = 180.0;
constexpr double kFullTurn = 360.0;
// Bounds are widened by this share of themselves, far more than the
// rounding error of the distance they bound.
constexpr double kBoundMargin = 1e-9;

// The FCC series' scales, km per degree of latitude (K1) and of longitude
// (K2), from c = cos(mean latitude); the cosines of its multiples come from
// c by the multiple-angle formulas.
double K1(double c) {
  const double cos2 = 2.0 * c * c - 1.0;
  const double cos4 = 2.0 * cos2 * cos2 - 1.0;
  return 111.13209 - 0.56605 * cos2 + 0.00120 * cos4;
}
double K2(double c) {
  const double c2 = c * c;
  const double cos3 = c * (4.0 * c2 - 3.0);
  const double cos5 = c * (16.0 * c2 * c2 - 20.0 * c2 + 5.0);
  return 111.41513 * c - 0.09455 * cos3 + 0.00012 * cos5;
}

double ShortLongitudeDifference(double dlon) {
  return std::remainder(dlon, kFullTurn);
}

double Fcc(double cosMean, double dlat, double dlon) {
  const double x = K1(cosMean) * dlat;
  const double y = K2(cosMean) * ShortLongitudeDifference(dlon);
  return std::sqrt(x * x + y * y);
}

// The greatest and least absolute latitude differences, and longitude
// differences, between the fixes of two boxes.
double MostApart(double aMin, double aMax, double bMin, double bMax) {
  return std::max({0.0, aMax - bMin, bMax - aMin});
}
double LeastApart(double aMin, double aMax, double bMin, double bMax) {
  return std::max({0.0, aMin - bMax, bMin - aMax});
}

// The least and greatest |latitude| in [lo, hi].
double LeastAbs(double lo, double hi) {
  return (lo <= 0.0 && hi >= 0.0) ? 0.0 : std::min(std::fabs(lo), std::fabs(hi));
}
double MostAbs(double lo, double hi) {
  return std::max(std::fabs(lo), std::fabs(hi));
}

// True when the track's continuous longitudes span more than half a turn:
// then a raw longitude difference can exceed the short one, and gives no
// lower bound.
bool Wraps(const Track& track) {
  if (track.lon.empty()) return false;
  const auto [lo, hi] = std::minmax_element(track.lon.begin(), track.lon.end());
  return *hi - *lo > kHalfTurn;
}

// The WGS84 ellipsoid, km: no radius of curvature is greater than a²/b or
// less than b²/a, so the geodesic between two positions lies between the
// great-circle distances on spheres of these radii.
constexpr double kEquatorRadiusKm = 6378.137;
constexpr double kFlattening = 1.0 / 298.257223563;
constexpr double kPolarRadiusKm = kEquatorRadiusKm * (1.0 - kFlattening);
constexpr double kMostCurvatureRadiusKm = kEquatorRadiusKm * kEquatorRadiusKm / kPolarRadiusKm;
constexpr double kLeastCurvatureRadiusKm = kPolarRadiusKm * kPolarRadiusKm / kEquatorRadiusKm;

double Haversine(double angleDeg) {
  const double s = std::sin(angleDeg * kRadiansPerDegree / 2.0);
  return s * s;
}
double CentralAngle(double hav) {
  return 2.0 * std::asin(std::sqrt(std::clamp(hav, 0.0, 1.0)));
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

// K1 grows and K2 shrinks as the mean latitude leaves the equator.
double FccDistance::Upper(const Box& a, const Box& b) const {
  const double lo = (a.latMin + b.latMin) / 2.0, hi = (a.latMax + b.latMax) / 2.0;
  const double k1 = K1(std::cos(MostAbs(lo, hi) * kRadiansPerDegree));
  const double k2 = K2(std::cos(LeastAbs(lo, hi) * kRadiansPerDegree));
  const double x = k1 * MostApart(a.latMin, a.latMax, b.latMin, b.latMax);
  const double y = k2 * std::min(kHalfTurn, MostApart(a.lonMin, a.lonMax, b.lonMin, b.lonMax));
  return std::sqrt(x * x + y * y) * (1.0 + kBoundMargin);
}

double FccDistance::Lower(const Box& a, const Box& b) const {
  const double lo = (a.latMin + b.latMin) / 2.0, hi = (a.latMax + b.latMax) / 2.0;
  const double k1 = K1(std::cos(LeastAbs(lo, hi) * kRadiansPerDegree));
  const double k2 = std::max(0.0, K2(std::cos(MostAbs(lo, hi) * kRadiansPerDegree)));
  const double x = k1 * LeastApart(a.latMin, a.latMax, b.latMin, b.latMax);
  const double y = wraps_ ? 0.0 : k2 * LeastApart(a.lonMin, a.lonMax, b.lonMin, b.lonMax);
  return std::sqrt(x * x + y * y) * (1.0 - kBoundMargin);
}

GeodesicDistance::GeodesicDistance(const Track& track) : track_(track), wraps_(Wraps(track)) {}

double GeodesicDistance::operator()(int32_t i, int32_t j) const {
  const auto a = static_cast<size_t>(i), b = static_cast<size_t>(j);
  return GeodesicKm(track_.lat[a], track_.lon[a], track_.lat[b], track_.lon[b]);
}

double GeodesicDistance::Upper(const Box& a, const Box& b) const {
  const double dlat = std::min(kHalfTurn, MostApart(a.latMin, a.latMax, b.latMin, b.latMax));
  const double dlon = std::min(kHalfTurn, MostApart(a.lonMin, a.lonMax, b.lonMin, b.lonMax));
  const double cosA = std::cos(LeastAbs(a.latMin, a.latMax) * kRadiansPerDegree);
  const double cosB = std::cos(LeastAbs(b.latMin, b.latMax) * kRadiansPerDegree);
  const double hav = Haversine(dlat) + cosA * cosB * Haversine(dlon);
  return kMostCurvatureRadiusKm * CentralAngle(hav) * (1.0 + kBoundMargin);
}

double GeodesicDistance::Lower(const Box& a, const Box& b) const {
  const double dlat = LeastApart(a.latMin, a.latMax, b.latMin, b.latMax);
  const double dlon = wraps_ ? 0.0 : LeastApart(a.lonMin, a.lonMax, b.lonMin, b.lonMax);
  const double cosA = std::max(0.0, std::cos(MostAbs(a.latMin, a.latMax) * kRadiansPerDegree));
  const double cosB = std::max(0.0, std::cos(MostAbs(b.latMin, b.latMax) * kRadiansPerDegree));
  const double hav = Haversine(dlat) + cosA * cosB * Haversine(dlon);
  return kLeastCurvatureRadiusKm * CentralAngle(hav) * (1.0 - kBoundMargin);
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
