// Flights made in the tests: circles in a wind, straight legs, and the B
// records of IGC files.
#ifndef SOARSCOPE_TEST_FLIGHTS_H
#define SOARSCOPE_TEST_FLIGHTS_H

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "soarscope/soarscope.h"

namespace soarscope::test {

struct Point {
  double lat, lon, alt;
  int32_t time;
};

constexpr double kMetresPerDegree = 111319.49;
constexpr double kPi = 3.14159265358979323846;

// Builds a flight second by second on a local plane near 47 N, 11 E.
class FlightBuilder {
 public:
  // Flies straight along a bearing (degrees) at speed (m/s) for seconds,
  // changing altitude by vario (m/s) each second.
  FlightBuilder& Straight(int seconds, double bearing, double speed, double vario = -1.0) {
    for (int i = 0; i < seconds; ++i) {
      double r = bearing * kPi / 180.0;
      Step(std::sin(r) * speed, std::cos(r) * speed, vario, bearing);
    }
    return *this;
  }
  // Circles for seconds at period seconds per turn (sense +1 clockwise),
  // drifting with a wind (m/s east, north) and climbing at vario (m/s).
  FlightBuilder& Circle(int seconds, double period, int sense, double wind_east, double wind_north,
                        double vario, double speed = 10.0) {
    double rate = 360.0 / period * sense;
    for (int i = 0; i < seconds; ++i) {
      double mid = (heading_ + rate / 2.0) * kPi / 180.0;
      heading_ += rate;
      Step(std::sin(mid) * speed + wind_east, std::cos(mid) * speed + wind_north, vario, heading_);
    }
    return *this;
  }
  const std::vector<Point>& points() const { return points_; }

 private:
  void Step(double east, double north, double vario, double heading) {
    x_ += east;
    y_ += north;
    alt_ += vario;
    heading_ = heading;
    points_.push_back({47.0 + y_ / kMetresPerDegree,
                       11.0 + x_ / (kMetresPerDegree * std::cos(47.0 * kPi / 180.0)), alt_,
                       static_cast<int32_t>(1000 + points_.size())});
  }
  double x_ = 0.0, y_ = 0.0, alt_ = 1500.0, heading_ = 0.0;
  std::vector<Point> points_;
};

// Replaces the store's samples with the points and analyses them.
inline void Analyse(const std::vector<Point>& points) {
  ClearFlightData();
  for (const Point& p : points) AddFlightData(p.lat, p.lon, p.alt, p.time);
  DoAnalysisFlightData();
}

// The fixes of an IGC text (B records with digits where the fields are),
// times rolling over midnight; pressure altitude, else GPS altitude.
inline std::vector<Point> ParseIgcFixes(const std::string& text) {
  std::vector<Point> out;
  size_t pos = 0;
  int32_t day = 0, last = -1;
  while (pos < text.size()) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string::npos) eol = text.size();
    std::string line = text.substr(pos, eol - pos);
    pos = eol + 1;
    if (line.size() < 35 || line[0] != 'B') continue;
    auto num = [&](size_t at, size_t len) { return std::atoi(line.substr(at, len).c_str()); };
    int32_t t = num(1, 2) * 3600 + num(3, 2) * 60 + num(5, 2);
    if (last >= 0 && t < last - 43200) day += 86400;
    last = t;
    double lat = num(7, 2) + num(9, 5) / 60000.0;
    double lon = num(15, 3) + num(18, 5) / 60000.0;
    if (line[14] == 'S') lat = -lat;
    if (line[23] == 'W') lon = -lon;
    int alt = num(25, 5);
    if (alt == 0) alt = num(30, 5);
    out.push_back({lat, lon, static_cast<double>(alt), day + t});
  }
  return out;
}

}  // namespace soarscope::test

#endif
