// The thermals of a flight when none are given, and the calendar day count.
#include <cmath>

#include "plane.h"

namespace flightgen {

// Six thermals on a ring of about 4 km around the take-off, of varied
// strength and top, circled left and right in turn.
std::vector<Thermal> DefaultThermals(const Params& params, const Plane& plane) {
  Noise noise(params.seed + 17u);
  std::vector<Thermal> thermals;
  for (int i = 0; i < 6; ++i) {
    double bearing = 60.0 * i + 20.0 * noise.Next();
    double range = 4000.0 + 1000.0 * noise.Next();
    Vec p = FromBearing(bearing) * range;
    Thermal t;
    t.lat = plane.Lat(p);
    t.lon = plane.Lon(p);
    t.strength = 3.0 + 0.8 * noise.Next();
    t.top = params.takeoff_alt + 900.0 + 300.0 * noise.Next();
    t.turn = i % 2 == 0 ? 1 : -1;
    thermals.push_back(t);
  }
  return thermals;
}

int64_t UnixDay(int year, int month, int day) {
  // Days from 1970-01-01 in the proleptic Gregorian calendar (era arithmetic).
  int64_t y = year - (month <= 2 ? 1 : 0);
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t mp = (month + 9) % 12;
  int64_t doy = (153 * mp + 2) / 5 + day - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return (era * 146097 + doe - 719468) * 86400;
}

}  // namespace flightgen
