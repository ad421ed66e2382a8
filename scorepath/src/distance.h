// The two distances a flight is scored by, each with bounds over boxes of
// fixes that the search prunes with: no pair of fixes in two boxes is
// farther apart than Upper, none nearer than Lower.
#ifndef SCOREPATH_DISTANCE_H
#define SCOREPATH_DISTANCE_H

#include <cstdint>
#include <vector>

#include "track.h"

namespace scorepath {

// The latitudes and (continuous) longitudes a group of fixes spans, degrees.
struct Box {
  double latMin, latMax, lonMin, lonMax;
};

// The FCC ellipsoid series (flat earth scaled by the ellipsoid at the mean
// latitude), km. Longitude differences are taken the short way round.
class FccDistance {
 public:
  explicit FccDistance(const Track& track);
  double operator()(int32_t i, int32_t j) const;
  double Upper(const Box& a, const Box& b) const;
  double Lower(const Box& a, const Box& b) const;

 private:
  const Track& track_;
  bool wraps_;  // longitudes span more than half a turn: no longitude lower bound
  std::vector<double> cosHalf_, sinHalf_;  // of each fix's latitude / 2
};

// The WGS84 geodesic, km.
class GeodesicDistance {
 public:
  explicit GeodesicDistance(const Track& track);
  double operator()(int32_t i, int32_t j) const;
  double Upper(const Box& a, const Box& b) const;
  double Lower(const Box& a, const Box& b) const;

 private:
  const Track& track_;
  bool wraps_;
};

// The FCC distance between two positions, km (tests and reports).
double FccKm(double lat1, double lon1, double lat2, double lon2);
// The WGS84 geodesic between two positions, km.
double GeodesicKm(double lat1, double lon1, double lat2, double lon2);

}  // namespace scorepath

#endif
