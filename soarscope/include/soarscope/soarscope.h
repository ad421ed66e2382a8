// Soarscope: analysis of one flight. The host adds the flight's track points
// as samples, runs the analysis and reads the results: the circling
// (centering) status of every sample and the circles turned each way, the
// wind, the climbs and the straight glides, and the flight totals.
//
// One process-wide store and result set; call from one thread. Positions are
// degrees (north, east positive), altitudes metres, times whole seconds of
// any fixed origin. Out-of-range indices give 0 or 0.0 (outputs set to 0),
// except GetFlightData, which throws std::out_of_range. No other exception
// leaves an export: one that cannot finish (memory running out) gives 0 or
// 0.0, -1 for GetFlightData, and changes nothing but what its text says.
#ifndef SOARSCOPE_SOARSCOPE_H
#define SOARSCOPE_SOARSCOPE_H

#include <stdint.h>

#define SOARSCOPE_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

// Per-sample working values of the last analysis: course (bearing, degrees),
// turn rate, filtered and smoothed turn rate (degrees per second), centering
// status (-3..3).
SOARSCOPE_API void GetDebugDataFlightData(int32_t index, double* course, double* turn_rate,
                                          double* filtered_turn_rate, double* smoothed_turn_rate,
                                          int32_t* centering_status);
// Removes every sample; the results of the last analysis stay readable.
SOARSCOPE_API void ClearFlightData(void);
// Appends a sample (degrees, degrees, metres, seconds); returns the number of
// samples after adding (unchanged when memory ran out).
SOARSCOPE_API int32_t AddFlightData(double latitude, double longitude, double altitude,
                                    int32_t time);
SOARSCOPE_API int32_t GetFlightDataCount(void);
// Copies the sample at index (degrees, degrees, metres, seconds) and returns
// the index. Throws std::out_of_range for an index outside 0..count-1 and
// writes nothing then.
SOARSCOPE_API int32_t GetFlightData(int32_t index, double* latitude, double* longitude,
                                    double* altitude, int32_t* time);
// Turn rate from which a sample counts as circling, and the turn rate above
// which a value is a jump of the course through north (degrees per second;
// 2.0 and 45.0 at load). Used from the next analysis on.
SOARSCOPE_API void SetCenteringThresholdFlightData(double centering_threshold,
                                                   double max_turn_rate);
// Analyses the samples in the store, replacing every result; when memory
// runs out the results are left empty.
SOARSCOPE_API void DoAnalysisFlightData(void);
// First and last sample index of climb index.
SOARSCOPE_API void GetClimbDataIndexFlightData(int32_t index, int32_t* start, int32_t* end);
// Centering status of a sample: 0 none, +-1 first, +-2 inside, +-3 last
// sample of a circling episode (+ clockwise, - counterclockwise).
SOARSCOPE_API int32_t GetCenteringStatusFlightData(int32_t index);
// Passes of the course through north turning clockwise / counterclockwise:
// one per full circle.
SOARSCOPE_API int32_t GetCWCenteringCountFlightData(void);
SOARSCOPE_API int32_t GetCCWCenteringCountFlightData(void);
// Wind of the whole flight: speed in m/s, bearing it blows from in degrees.
SOARSCOPE_API double GetWindSpeedFlightData(void);
SOARSCOPE_API double GetWindDirectionFlightData(void);
SOARSCOPE_API int32_t GetClimbCountFlightData(void);
// Climb rate of a climb, m/s.
SOARSCOPE_API double GetClimbRateFlightData(int32_t index);
// Wind in a climb: m/s, and the bearing it blows from in degrees.
SOARSCOPE_API double GetWindSpeedInClimbFlightData(int32_t index);
SOARSCOPE_API double GetWindDirectionInClimbFlightData(int32_t index);
SOARSCOPE_API int32_t GetStraightGlideCountFlightData(void);
// Start and end sample index of a straight glide.
SOARSCOPE_API void GetStraightGlideDataIndexFlightData(int32_t index, int32_t* start, int32_t* end);
// Distance of a glide in metres, speed in km/h, glide ratio (99.9 without height loss).
SOARSCOPE_API double GetStraightGlideDistanceFlightData(int32_t index);
SOARSCOPE_API double GetStraightGlideSpeedFlightData(int32_t index);
SOARSCOPE_API double GetStraightGlideLbyDFlightData(int32_t index);
// Flight totals: time from first to last sample (seconds), path length
// (metres), average speed (km/h).
SOARSCOPE_API int32_t GetFlightTimeFlightData(void);
SOARSCOPE_API double GetTotalDistanceFlightData(void);
SOARSCOPE_API double GetAverageSpeedFlightData(void);

#ifdef __cplusplus
}
#endif

#endif
