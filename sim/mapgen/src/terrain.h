// A synthetic alpine terrain and its shaded-relief colours.
#ifndef MAPGEN_TERRAIN_H
#define MAPGEN_TERRAIN_H

#include <cstdint>

namespace mapgen {

// Ground height in metres at a position in degrees.
double Elevation(double latitude, double longitude);

struct Rgb {
  uint8_t r, g, b;
};

// Colour of the ground at a position: height tint, lit from the north-west,
// water in the valley floor. `step` is the distance in degrees between
// neighbouring pixels, for the slope.
Rgb ReliefColour(double latitude, double longitude, double latStep, double lonStep);

}  // namespace mapgen

#endif
