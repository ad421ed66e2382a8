// The process-wide sample store and analysis state, and the exports that
// fill the store and run the analysis.
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>

#include "flight_data.h"
#include "soarscope/soarscope.h"
#include "state.h"

namespace soarscope {

Flight& TheFlight() {
  static Flight flight;
  return flight;
}

}  // namespace soarscope

using soarscope::TheFlight;

extern "C" {

void ClearFlightData(void) {
  TheFlight().samples.clear();
  TheFlight().samples.shrink_to_fit();
}

int32_t AddFlightData(double latitude, double longitude, double altitude, int32_t time) {
  soarscope::Samples& s = TheFlight().samples;
  // The count must stay a 32-bit number; memory running out adds nothing.
  if (s.size() < static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    try {
      s.push_back({latitude, longitude, altitude, time});
    } catch (const std::bad_alloc&) {
    }
  }
  return static_cast<int32_t>(s.size());
}

int32_t GetFlightDataCount(void) {
  return static_cast<int32_t>(TheFlight().samples.size());
}

int32_t GetFlightData(int32_t index, double* latitude, double* longitude, double* altitude,
                      int32_t* time) {
  const soarscope::Samples& s = TheFlight().samples;
  if (index < 0 || static_cast<size_t>(index) >= s.size()) {
    // The documented contract of this one export: an index-checked access's error.
    throw std::out_of_range("GetFlightData: index out of range");
  }
  const soarscope::FlightSample& f = s[static_cast<size_t>(index)];
  if (latitude != nullptr) *latitude = f.latitude;
  if (longitude != nullptr) *longitude = f.longitude;
  if (altitude != nullptr) *altitude = f.altitude;
  if (time != nullptr) *time = f.time;
  return index;
}

void SetCenteringThresholdFlightData(double centering_threshold, double max_turn_rate) {
  TheFlight().state.threshold = centering_threshold;
  TheFlight().state.max_turn_rate = max_turn_rate;
}

void DoAnalysisFlightData(void) {
  soarscope::Flight& f = TheFlight();
  try {
    soarscope::Analyse(f.samples, f.state);
  } catch (const std::bad_alloc&) {
    // Out of memory: the results are left empty rather than half made (an
    // analysis of no samples only resets them and allocates nothing).
    soarscope::Analyse(soarscope::Samples{}, f.state);
  }
}

}  // extern "C"
