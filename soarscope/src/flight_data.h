// The flight's samples, the analysis results, and the analysis steps.
#ifndef SOARSCOPE_FLIGHT_DATA_H
#define SOARSCOPE_FLIGHT_DATA_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace soarscope {

struct FlightSample {
  double latitude;   // degrees
  double longitude;  // degrees
  double altitude;   // metres
  int32_t time;      // seconds
};

// Where a sample stands in a circling episode (the centering mark) or in a
// glide (the glide mark). A centering mark carries the turn's sense as its
// sign: + clockwise, - counterclockwise.
constexpr int32_t kMarkNone = 0;
constexpr int32_t kMarkFirst = 1;
constexpr int32_t kMarkInside = 2;
constexpr int32_t kMarkLast = 3;

struct SampleAnalysis {
  double course = 0.0;            // bearing from the previous sample, degrees
  double turn_rate = 0.0;         // degrees per second
  double filtered = 0.0;          // turn rate with jumps through north replaced
  double smoothed = 0.0;          // 7-sample moving average of the filtered rate
  int32_t centering = kMarkNone;  // -kMarkLast..kMarkLast
  int32_t glide = kMarkNone;      // kMarkNone..kMarkLast
};

struct ClimbRecord {
  int32_t start = 0;
  int32_t end = 0;
  double climb_rate = 0.0;      // m/s
  double wind_speed = 0.0;      // m/s
  double wind_direction = 0.0;  // bearing the wind blows from, degrees
};

struct GlideRecord {
  int32_t start = 0;
  int32_t end = 0;
  int32_t duration = 0;      // seconds
  double distance = 0.0;     // metres
  double height_loss = 0.0;  // metres
  double glide_ratio = 0.0;
  double speed = 0.0;  // km/h
};

struct Wind {
  double speed = 0.0;      // m/s
  double direction = 0.0;  // bearing the wind blows from, degrees
};

// Settings and results; flight time, distance and speed survive an analysis
// of an empty store.
struct AnalysisState {
  double threshold = 2.0;               // centering threshold T1, degrees per second
  double max_turn_rate = 45.0;          // T2, degrees per second
  std::vector<SampleAnalysis> samples;  // one per analysed sample
  int32_t cw_count = 0;
  int32_t ccw_count = 0;
  Wind wind;
  std::vector<ClimbRecord> climbs;
  std::vector<GlideRecord> glides;
  int32_t flight_time = 0;      // seconds
  double total_distance = 0.0;  // metres
  double average_speed = 0.0;   // km/h
};

using std::size_t;
using Samples = std::vector<FlightSample>;
using Records = std::vector<SampleAnalysis>;

// Seconds from sample i - 1 to sample i, without overflow.
inline int64_t Dt(const Samples& s, size_t i) {
  return static_cast<int64_t>(s[i].time) - s[i - 1].time;
}

// Runs every step on the samples; replaces the results in state.
void Analyse(const Samples& s, AnalysisState& state);

// Centering (course, turn rates, status, circle counts). steps holds the
// ground distance from each sample's predecessor (metres), steps[0] = 0.
void ComputeCourse(const Samples& s, Records& r);
void FilterAndSmooth(Records& r, double max_turn_rate);
void MarkCentering(Records& r, double threshold);
void RemoveShortEpisodes(Records& r, double max_turn_rate);
void CountCircles(AnalysisState& state);

// Climbs and wind.
Wind WindOver(const Samples& s, const Records& r, size_t first, size_t end);
void DetectClimbs(const Samples& s, AnalysisState& state);
void EvaluateClimbs(const Samples& s, AnalysisState& state);

// Totals and glides.
std::vector<double> StepDistances(const Samples& s);
void ComputeTotals(const Samples& s, const std::vector<double>& steps, AnalysisState& state);
int64_t LoggingInterval(const Samples& s);
void MarkGlides(const Samples& s, Records& r, int64_t interval);
void DetectGlides(const Samples& s, AnalysisState& state);
void EvaluateGlides(const Samples& s, const std::vector<double>& steps, AnalysisState& state);

}  // namespace soarscope

#endif
