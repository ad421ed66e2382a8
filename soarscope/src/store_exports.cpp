// The process-wide sample store and analysis state, and the exports that
// fill the store and run the analysis.
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "flight_data.h"
#include "soarscope/soarscope.h"
#include "state.h"
#include "tv/export_guard.h"

namespace soarscope {

Flight& TheFlight() {
  static Flight flight;
  return flight;
}

}  // namespace soarscope

using soarscope::TheFlight;

using tv::Guarded;

namespace {
int32_t SampleCount() {
  return static_cast<int32_t>(TheFlight().samples.size());
}
}  // namespace

extern "C" {

void ClearFlightData(void) {
  Guarded([] {
    TheFlight().samples.clear();
    TheFlight().samples.shrink_to_fit();
  });
}

int32_t AddFlightData(double latitude, double longitude, double altitude, int32_t time) {
  // Memory running out adds nothing: the count stays as it was.
  return Guarded(SampleCount, [&] {
    soarscope::Samples& s = TheFlight().samples;
    // The count must stay a 32-bit number.
    if (s.size() < static_cast<size_t>(std::numeric_limits<int32_t>::max()))
      s.push_back({latitude, longitude, altitude, time});
    return SampleCount();
  });
}

int32_t GetFlightDataCount(void) {
  return Guarded(0, [] { return SampleCount(); });
}

int32_t GetFlightData(int32_t index, double* latitude, double* longitude, double* altitude,
                      int32_t* time) {
  // The documented contract of this one export: an index-checked access's
  // error leaves it.
  return Guarded<std::out_of_range>(-1, [&] {
    const soarscope::Samples& s = TheFlight().samples;
    if (index < 0 || static_cast<size_t>(index) >= s.size())
      throw std::out_of_range("GetFlightData: index out of range");
    const soarscope::FlightSample& f = s[static_cast<size_t>(index)];
    if (latitude != nullptr) *latitude = f.latitude;
    if (longitude != nullptr) *longitude = f.longitude;
    if (altitude != nullptr) *altitude = f.altitude;
    if (time != nullptr) *time = f.time;
    return index;
  });
}

void SetCenteringThresholdFlightData(double centering_threshold, double max_turn_rate) {
  Guarded([&] {
    TheFlight().state.threshold = centering_threshold;
    TheFlight().state.max_turn_rate = max_turn_rate;
  });
}

void DoAnalysisFlightData(void) {
  // A failed analysis leaves the results empty rather than half made (an
  // analysis of no samples only resets them and allocates nothing).
  Guarded([] { soarscope::Analyse(soarscope::Samples{}, TheFlight().state); },
          [] { soarscope::Analyse(TheFlight().samples, TheFlight().state); });
}

}  // extern "C"
