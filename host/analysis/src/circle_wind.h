// The wind from circles. A glider circling at a steady speed through the
// air has ground velocities on a circle around the wind vector, and its
// positions on a circle through the air that drifts with the wind.
#ifndef TAVREL_PILOT_CIRCLE_WIND_H
#define TAVREL_PILOT_CIRCLE_WIND_H

#include <vector>

#include "track.h"

namespace tavrel::pilot {

// Centre of the circle through the ground velocities of the fixes first to
// last (a least-squares fit), m/s; false when they do not spread round one.
bool VelocityCircleCentre(const Track& track, Span span, Vec2* centre);

// The drift of the circles flown from fix first to last, m/s: the positions
// fitted as a steady drift plus a circle through the air, with each fix's
// place on the circle given by its heading through the air (bearing,
// degrees). False when the fixes do not pin it down.
bool CircleDrift(const Track& track, Span span, const std::vector<double>& heading, Vec2* wind);

// A wind that changes over the flight: known at some times, in between
// linearly, before the first and after the last as there.
class WindField {
 public:
  void Add(double t, Vec2 wind);  // seconds since the first fix, in increasing order
  Vec2 At(double t) const;
  bool empty() const { return times_.empty(); }

 private:
  std::vector<double> times_;
  std::vector<Vec2> winds_;
};

}  // namespace tavrel::pilot

#endif
