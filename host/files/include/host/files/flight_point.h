// One point of a flight as every part of the host takes it from the store.
#ifndef TAVREL_FLIGHT_POINT_H
#define TAVREL_FLIGHT_POINT_H

#include <cstdint>

namespace tavrel {

struct FlightPoint {
  double lat, lon, alt;  // degrees, degrees, metres
  int32_t time;          // Unix UTC seconds
  int32_t segment;       // the store's segment number, from 1
  bool valid = true;     // false for an IGC fix its logger marked 'V' (no 3D fix)
};

}  // namespace tavrel

#endif
