// The exports that read the results of the last analysis, each inside the
// export guard. Indices outside the results give 0, 0.0, or outputs set to 0.
#include <cstdint>

#include "soarscope/soarscope.h"
#include "state.h"
#include "tv/export_guard.h"

using soarscope::TheFlight;
using tv::Guarded;

namespace {

// Gives a pointer to the element when 0 <= index < size, else nullptr; every export below turns
// that nullptr into a zero answer, so index -1 or the count itself reads as 0.
template <typename T>
const T* At(const std::vector<T>& v, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < v.size() ? &v[static_cast<size_t>(index)]
                                                             : nullptr;
}

// Writes only through a non-null pointer, so a caller may pass nullptr for any output it does not
// want.
template <typename T>
void Put(T* out, T value) {
  if (out != nullptr) *out = value;
}

// Looks up climb records of the last analysis; a new analysis clears and refills the vectors, so
// the pointer is read only inside one export call.
const soarscope::ClimbRecord* Climb(int32_t index) {
  return At(TheFlight().state.climbs, index);
}
const soarscope::GlideRecord* Glide(int32_t index) {
  return At(TheFlight().state.glides, index);
}

}  // namespace

extern "C" {

// Index counts the samples of the last analysis, not the store: samples added or cleared since
// then change the store count but not these results.
void GetDebugDataFlightData(int32_t index, double* course, double* turn_rate,
                            double* filtered_turn_rate, double* smoothed_turn_rate,
                            int32_t* centering_status) {
  Guarded([&] {
    const soarscope::SampleAnalysis* a = At(TheFlight().state.samples, index);
    Put(course, a ? a->course : 0.0);
    Put(turn_rate, a ? a->turn_rate : 0.0);
    Put(filtered_turn_rate, a ? a->filtered : 0.0);
    Put(smoothed_turn_rate, a ? a->smoothed : 0.0);
    // Centering is -3..3; the sign is the turn's sense, + clockwise, - counterclockwise.
    Put(centering_status, a ? a->centering : 0);
  });
}

int32_t GetCenteringStatusFlightData(int32_t index) {
  return Guarded(0, [&] {
    const soarscope::SampleAnalysis* a = At(TheFlight().state.samples, index);
    return a ? a->centering : 0;
  });
}

// Counts samples whose raw turn rate passes the maximum turn rate, i.e. passes through north,
// whatever their centering status; cw counts rates below -max, ccw rates above +max.
int32_t GetCWCenteringCountFlightData(void) {
  return Guarded(0, [&] { return TheFlight().state.cw_count; });
}
int32_t GetCCWCenteringCountFlightData(void) {
  return Guarded(0, [&] { return TheFlight().state.ccw_count; });
}
double GetWindSpeedFlightData(void) {
  return Guarded(0.0, [&] { return TheFlight().state.wind.speed; });
}
double GetWindDirectionFlightData(void) {
  return Guarded(0.0, [&] { return TheFlight().state.wind.direction; });
}

int32_t GetClimbCountFlightData(void) {
  return Guarded(0, [&] { return static_cast<int32_t>(TheFlight().state.climbs.size()); });
}

// Start is the sample with the first mark, end the one with the last mark.
void GetClimbDataIndexFlightData(int32_t index, int32_t* start, int32_t* end) {
  Guarded([&] {
    const soarscope::ClimbRecord* c = Climb(index);
    Put(start, c ? c->start : 0);
    Put(end, c ? c->end : 0);
  });
}

double GetClimbRateFlightData(int32_t index) {
  return Guarded(0.0, [&] {
    const soarscope::ClimbRecord* c = Climb(index);
    return c ? c->climb_rate : 0.0;
  });
}

double GetWindSpeedInClimbFlightData(int32_t index) {
  return Guarded(0.0, [&] {
    const soarscope::ClimbRecord* c = Climb(index);
    return c ? c->wind_speed : 0.0;
  });
}

double GetWindDirectionInClimbFlightData(int32_t index) {
  return Guarded(0.0, [&] {
    const soarscope::ClimbRecord* c = Climb(index);
    return c ? c->wind_direction : 0.0;
  });
}

int32_t GetStraightGlideCountFlightData(void) {
  return Guarded(0, [&] { return static_cast<int32_t>(TheFlight().state.glides.size()); });
}

// Both are one less than the samples carrying the glide's first and last marks.
void GetStraightGlideDataIndexFlightData(int32_t index, int32_t* start, int32_t* end) {
  Guarded([&] {
    const soarscope::GlideRecord* g = Glide(index);
    Put(start, g ? g->start : 0);
    Put(end, g ? g->end : 0);
  });
}

double GetStraightGlideDistanceFlightData(int32_t index) {
  return Guarded(0.0, [&] {
    const soarscope::GlideRecord* g = Glide(index);
    return g ? g->distance : 0.0;
  });
}

double GetStraightGlideSpeedFlightData(int32_t index) {
  return Guarded(0.0, [&] {
    const soarscope::GlideRecord* g = Glide(index);
    return g ? g->speed : 0.0;
  });
}

// Distance over height loss; 99.9 when the glide lost no height, and negative if it gained height.
double GetStraightGlideLbyDFlightData(int32_t index) {
  return Guarded(0.0, [&] {
    const soarscope::GlideRecord* g = Glide(index);
    return g ? g->glide_ratio : 0.0;
  });
}

// Flight time, distance and average speed are not reset by an analysis of an empty store, so they
// may describe an earlier flight.
int32_t GetFlightTimeFlightData(void) {
  return Guarded(0, [&] { return TheFlight().state.flight_time; });
}
double GetTotalDistanceFlightData(void) {
  return Guarded(0.0, [&] { return TheFlight().state.total_distance; });
}
double GetAverageSpeedFlightData(void) {
  return Guarded(0.0, [&] { return TheFlight().state.average_speed; });
}

}  // extern "C"
