// Local plane around the take-off: metres east and north of it.
#ifndef FLIGHTGEN_PLANE_H
#define FLIGHTGEN_PLANE_H

#include <cmath>
#include <cstdint>
#include <vector>

#include "flightgen/flightgen.h"

namespace flightgen {

// Length of one degree of latitude on the 6378137 m sphere, metres.
constexpr double kMetresPerDegree = 111319.49079327357;
constexpr double kPi = 3.14159265358979323846;

struct Vec {
  double x = 0.0;  // metres east
  double y = 0.0;  // metres north
};

inline Vec operator+(Vec a, Vec b) {
  return {a.x + b.x, a.y + b.y};
}
inline Vec operator-(Vec a, Vec b) {
  return {a.x - b.x, a.y - b.y};
}
inline Vec operator*(Vec a, double k) {
  return {a.x * k, a.y * k};
}
inline double Length(Vec a) {
  return std::hypot(a.x, a.y);
}
// Unit vector of a bearing (degrees clockwise from north).
inline Vec FromBearing(double deg) {
  double r = deg * kPi / 180.0;
  return {std::sin(r), std::cos(r)};
}

class Plane {
 public:
  Plane(double lat0, double lon0)
      : lat0_(lat0), lon0_(lon0), east_(kMetresPerDegree * std::cos(lat0 * kPi / 180.0)) {}
  Vec ToPlane(double lat, double lon) const {
    return {(lon - lon0_) * east_, (lat - lat0_) * kMetresPerDegree};
  }
  double Lat(Vec p) const { return lat0_ + p.y / kMetresPerDegree; }
  double Lon(Vec p) const { return lon0_ + p.x / east_; }

 private:
  double lat0_, lon0_, east_;
};

// Small portable generator (the standard distributions differ between
// libraries; the flights must be the same everywhere for one seed).
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
  // Uniform in [-1, 1).
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }
  // Standard normal, by the Box-Muller transform of two uniform draws.
  double Gauss() {
    double u = (Next() + 1.0) / 2.0;
    double v = (Next() + 1.0) / 2.0;
    return std::sqrt(-2.0 * std::log(1.0 - u)) * std::cos(2.0 * kPi * v);
  }

 private:
  uint32_t state_;
};

std::vector<Thermal> DefaultThermals(const Params& params, const Plane& plane);

}  // namespace flightgen

#endif
