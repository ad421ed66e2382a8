// Which way and how fast the glider turns.
#ifndef TAVREL_PILOT_TURNING_H
#define TAVREL_PILOT_TURNING_H

#include <vector>

#include "circle_wind.h"
#include "runs.h"

namespace tavrel::pilot {

// A first look that needs no wind: over half a minute around each fix, do
// the ground velocities turn round their own mean, as circling ones do
// whatever the wind? kRight or kLeft where they do, kStraight elsewhere,
// kGround where `ground` says so.
Labels RoughCircling(const Track& track, const Labels& ground);

// Heading through the air at each fix (bearing, degrees), counted on across
// north (a right turn of 720 degrees adds 720), with the wind taken out of
// the ground velocity. Across a pause in logging or where the air velocity
// is too small to give a direction, the heading stays as it was. Only the
// fixes of `span` get a heading (all of them when it is left out).
std::vector<double> AirHeadings(const Track& track, const WindField& wind);
std::vector<double> AirHeadings(const Track& track, const WindField& wind, Span span);

// Turn rate at each fix, degrees per second (positive to the right): the
// change of heading over the window of `window` seconds centred on it.
std::vector<double> TurnRates(const Track& track, const std::vector<double>& heading,
                              double window);

// The window of TurnRates for the track's logging interval, seconds.
double TurnWindow(const Track& track);

// Circling where the turn rate holds up: it starts at a rate of kEnterRate
// and goes on while the rate stays above kStayRate in the same sense.
Labels CirclingLabels(const std::vector<double>& rates, const Labels& ground);

}  // namespace tavrel::pilot

#endif
