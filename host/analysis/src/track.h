// The fixes the reading works on: the samples in strictly increasing time,
// without lone position spikes, with the ground velocity and an altitude
// averaged over a few seconds at each fix.
#ifndef TAVREL_PILOT_TRACK_H
#define TAVREL_PILOT_TRACK_H

#include <cstddef>
#include <vector>

#include "host/analysis/pilot_analysis.h"

namespace tavrel::pilot {

struct Vec2 {
  double e = 0.0;  // east
  double n = 0.0;  // north
};

struct Fix {
  int32_t sample = 0;  // index of the sample it comes from
  double t = 0.0;      // seconds since the first fix
  double lat = 0.0;    // degrees
  double lon = 0.0;    // degrees
  double alt = 0.0;    // metres, averaged over a few seconds
  Vec2 v;              // ground velocity, m/s
  size_t piece = 0;    // index of the stretch logged without a gap that holds it
};

// Fix indices, first and last inclusive.
struct Span {
  size_t first = 0, last = 0;
};

struct Track {
  std::vector<Fix> fixes;
  std::vector<Span> pieces;  // stretches logged without a gap, in order
  double interval = 1.0;     // seconds, the median time between fixes
};

Track MakeTrack(const std::vector<Sample>& samples);

// Metres east and north from a to b on the local plane at a.
Vec2 Offset(const Fix& a, const Fix& b);
// Great-circle distance from a to b, metres.
double Distance(const Fix& a, const Fix& b);

// The fixes of fix i's piece within `half` seconds of it; with
// `neighbour`, at least one more fix when the piece has one.
Span Window(const Track& track, size_t i, double half, bool neighbour);

}  // namespace tavrel::pilot

#endif
