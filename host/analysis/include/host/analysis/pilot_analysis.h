// The flight as a pilot reads it off the track: where the glider stood on
// the ground, where it circled and where it flew straight; the thermals it
// climbed in, the glides between them and the wind. The method holds for a
// fix every 1 to 5 seconds and for the metres of noise of a GPS receiver:
// it judges circling by the turn of the heading through the air over several
// seconds, measures the wind from the drift of whole circles, and takes
// heights and distances over spans long enough for the noise not to matter.
#ifndef TAVREL_PILOT_PILOT_ANALYSIS_H
#define TAVREL_PILOT_PILOT_ANALYSIS_H

#include <cstdint>
#include <vector>

namespace tavrel::pilot {

// One logged point. Samples come in the order logged; a sample with the
// time of the one before it replaces that one, a sample from an earlier
// time is left out.
struct Sample {
  double lat;    // degrees, north positive
  double lon;    // degrees, east positive
  double alt;    // metres
  int64_t time;  // seconds, any fixed origin
};

enum class PhaseKind {
  kGround,    // standing still (before take-off, after landing, in between)
  kStraight,  // flying straight for 30 s or less, or without losing height
  kGlide,     // flying straight for more than 30 s, losing height
  kCircling,  // circling without gaining height
  kClimb,     // circling with a net gain of height
};

// A stretch of the flight. Each phase starts at the sample where the one
// before it ends, so the phases cover the flight from its first sample to
// its last without a gap.
struct Phase {
  PhaseKind kind;
  int32_t start, end;  // sample indices
};

struct Climb {
  int32_t start, end;  // sample indices
  double gain;         // metres, above 0
  double rate;         // m/s, gain over the time from start to end
  bool wind_known;     // false when its circles gave no wind
  double wind_speed;   // m/s
  double wind_from;    // bearing the wind blows from, degrees [0, 360)
  double circles;      // full turns
  int turn;            // +1 circled right (clockwise), -1 left, by the larger part
};

struct Glide {
  int32_t start, end;  // sample indices
  int64_t duration;    // seconds
  double distance;     // metres over the ground along the track
  double height_loss;  // metres, above 0
  double ratio;        // distance over height loss
  double speed;        // km/h over the ground
};

struct Reading {
  int32_t interval = 0;  // seconds, the usual time between samples
  // The samples read: in order of time, without a lone position or time
  // spike. Totals over them: time from the first to the last, distance
  // along every one.
  int32_t first = 0, last = 0;  // sample indices
  int64_t duration = 0;         // seconds
  double distance = 0.0;        // metres
  std::vector<Phase> phases;
  std::vector<Climb> climbs;  // the climb phases, in order
  std::vector<Glide> glides;  // the glide phases, in order
  bool wind_known = false;    // false when the glider never circled
  double wind_speed = 0.0;    // m/s
  double wind_from = 0.0;     // bearing the wind blows from, degrees [0, 360)
  int32_t cw_circles = 0;     // full turns to the right
  int32_t ccw_circles = 0;    // full turns to the left
};

// The reading of a flight; an empty reading for no samples.
Reading AnalyseFlight(const std::vector<Sample>& samples);

}  // namespace tavrel::pilot

#endif
