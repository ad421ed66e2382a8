// A synthetic alpine terrain: a valley running east-north-east between two
// mountain chains, side ridges and rolling detail.
#include "terrain.h"

#include <algorithm>
#include <cmath>

namespace mapgen {
namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kValleyFloor = 820.0;  // metres
constexpr double kMetresPerDegree = 111320.0;
constexpr double kRelief = 2.0;  // vertical exaggeration of the shading

// Distance in degrees of latitude from the valley's axis (positive north).
double FromValleyAxis(double lat, double lon) {
  const double axis = 47.00 + 0.10 * (lon - 11.05) + 0.025 * std::sin((lon - 10.7) * 9.0);
  return lat - axis;
}

struct Peak {
  double lat, lon, height, radius;  // degrees, metres, degrees
};

constexpr Peak kPeaks[] = {
    {47.14, 10.86, 1500, 0.06}, {47.16, 11.02, 1700, 0.07}, {47.13, 11.22, 1400, 0.06},
    {47.17, 11.36, 1300, 0.05}, {46.86, 10.80, 1600, 0.07}, {46.88, 10.98, 1900, 0.08},
    {46.84, 11.15, 1700, 0.07}, {46.87, 11.32, 1500, 0.06}, {46.95, 11.40, 900, 0.05},
};

double Peaks(double lat, double lon) {
  double sum = 0.0;
  for (const Peak& p : kPeaks) {
    const double dy = (lat - p.lat) / p.radius, dx = (lon - p.lon) * 0.68 / p.radius;
    sum += p.height * std::exp(-(dx * dx + dy * dy));
  }
  return sum;
}

// Side ridges running down to the valley, and finer folds.
double Ridges(double lat, double lon) {
  const double across =
      std::sin(lon * 70.0 + std::sin(lat * 40.0) * 1.5 + std::sin(lon * 9.0) * 2.0);
  const double broad = std::sin(lon * 23.0 + lat * 31.0) * std::sin(lat * 47.0 - lon * 17.0);
  const double folds = std::sin(lon * 180.0 + lat * 60.0) * std::sin(lat * 150.0 - lon * 30.0);
  return 200.0 * across * across + 260.0 * broad + 70.0 * folds;
}

Rgb Tint(double h) {
  struct Stop {
    double h;
    double r, g, b;
  } stops[] = {{800, 120, 165, 95},   {1300, 150, 180, 110}, {1800, 175, 170, 120},
               {2400, 160, 140, 115}, {3000, 175, 170, 165}, {3500, 245, 245, 250}};
  if (h <= stops[0].h) return Rgb{120, 165, 95};
  for (int i = 1; i < 6; ++i) {
    if (h <= stops[i].h) {
      const double t = (h - stops[i - 1].h) / (stops[i].h - stops[i - 1].h);
      auto mix = [t](double a, double b) { return uint8_t(a + (b - a) * t); };
      return Rgb{mix(stops[i - 1].r, stops[i].r), mix(stops[i - 1].g, stops[i].g),
                 mix(stops[i - 1].b, stops[i].b)};
    }
  }
  return Rgb{245, 245, 250};
}

}  // namespace

double Elevation(double lat, double lon) {
  const double d = std::fabs(FromValleyAxis(lat, lon));
  const double valleyWalls = 1.0 - std::exp(-(d * d) / (0.035 * 0.035));
  return kValleyFloor + valleyWalls * (900.0 + Peaks(lat, lon) + Ridges(lat, lon));
}

Rgb ReliefColour(double lat, double lon, double latStep, double lonStep) {
  const double h = Elevation(lat, lon);
  if (std::fabs(FromValleyAxis(lat, lon)) < 0.0012) return Rgb{70, 120, 200};  // the river
  const double metresX = lonStep * kMetresPerDegree * std::cos(lat * kPi / 180.0);
  const double metresY = latStep * kMetresPerDegree;
  // Slopes with the heights exaggerated, so that the relief reads at this scale.
  const double dzdx =
      kRelief * (Elevation(lat, lon + lonStep) - Elevation(lat, lon - lonStep)) / (2 * metresX);
  const double dzdy =
      kRelief * (Elevation(lat + latStep, lon) - Elevation(lat - latStep, lon)) / (2 * metresY);
  // Light from the north-west, 45 degrees up: normal (-dzdx, -dzdy, 1).
  const double lx = -0.5, ly = 0.5, lz = std::sqrt(0.5);
  const double n = std::sqrt(dzdx * dzdx + dzdy * dzdy + 1.0);
  const double light = std::clamp((-dzdx * lx - dzdy * ly + lz) / n, 0.0, 1.0);
  const double shade = 0.35 + 0.75 * light;
  const Rgb t = Tint(h);
  auto lit = [shade](uint8_t c) {
    return uint8_t(uint8_t(std::clamp(c * shade, 0.0, 255.0)) & 0xFC);
  };
  return Rgb{lit(t.r), lit(t.g), lit(t.b)};
}

}  // namespace mapgen
