// The two distances a flight is scored by, each with bounds over boxes of
// fixes that the search prunes with: no pair of fixes in two boxes is
// farther apart than Upper, none nearer than Lower.
#ifndef SCOREPATH_DISTANCE_H
#define SCOREPATH_DISTANCE_H

#include <cstdint>
#include <vector>

#include "track.h"

namespace scorepath {

// How a distance bends around a pivot: for every fix a of one box, every
// fix b of another and a pivot p, d(a, b) <= toPivot * d(a, p) +
// fromPivot * d(p, b). Infinite factors mean no such bound is known.
struct Stretch {
  double toPivot, fromPivot;
};

// The latitudes and (continuous) longitudes a group of fixes spans,
// degrees, with the cosine and sine of half of each latitude bound.
struct FccBox {
  double latMin, latMax, lonMin, lonMax;
  double cosMin, sinMin, cosMax, sinMax;
};

// The FCC ellipsoid series (flat earth scaled by the ellipsoid at the mean
// latitude), km. Longitude differences are taken the short way round. It
// is not quite a metric: the scale of a leg hangs on where the leg is, so
// its bend around a pivot is bounded by the scales' spread.
class FccDistance {
 public:
  using Box = FccBox;
  // UpperOf and LowerOf are the distance itself.
  static constexpr bool kExact = true;

  explicit FccDistance(const Track& track);
  double operator()(int32_t i, int32_t j) const;
  double UpperOf(int32_t i, int32_t j) const { return (*this)(i, j); }
  double LowerOf(int32_t i, int32_t j) const { return (*this)(i, j); }

  Box Of(int32_t i) const;
  static Box Join(const Box& a, const Box& b);
  double Upper(const Box& a, const Box& b) const;
  double Lower(const Box& a, const Box& b) const;
  Stretch Via(const Box& from, const Box& pivot, const Box& to) const;

 private:
  const Track& track_;
  bool wraps_;  // longitudes span more than half a turn: no longitude lower bound
  std::vector<double> cosHalf_, sinHalf_;  // of each fix's latitude / 2
};

// The span of a group of fixes in earth-centred coordinates on the WGS84
// ellipsoid, km.
struct GeodesicBox {
  double xMin, xMax, yMin, yMax, zMin, zMax;
};

// The WGS84 geodesic, km. Its bounds come from the straight chord between
// the fixes on the ellipsoid: the geodesic is no shorter than the chord,
// and no longer than the arc of the ellipsoid's tightest curvature over it.
class GeodesicDistance {
 public:
  using Box = GeodesicBox;
  // UpperOf and LowerOf are cheap bounds; the distance itself is costly.
  static constexpr bool kExact = false;

  explicit GeodesicDistance(const Track& track);
  double operator()(int32_t i, int32_t j) const;
  double UpperOf(int32_t i, int32_t j) const;
  double LowerOf(int32_t i, int32_t j) const;

  Box Of(int32_t i) const;
  static Box Join(const Box& a, const Box& b);
  double Upper(const Box& a, const Box& b) const;
  double Lower(const Box& a, const Box& b) const;
  Stretch Via(const Box& from, const Box& pivot, const Box& to) const;

 private:
  double Chord(int32_t i, int32_t j) const;

  const Track& track_;
  std::vector<double> x_, y_, z_;  // earth-centred, km
};

// The FCC distance between two positions, km (tests and reports).
double FccKm(double lat1, double lon1, double lat2, double lon2);
// The WGS84 geodesic between two positions, km.
double GeodesicKm(double lat1, double lon1, double lat2, double lon2);

}  // namespace scorepath

#endif
