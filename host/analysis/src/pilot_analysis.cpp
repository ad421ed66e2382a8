// The reading of a flight: fixes, where the glider stood, a first look at
// its circling for the wind, the circling judged through the air, the
// phases, and the values of the climbs and glides.
#include "host/analysis/pilot_analysis.h"

#include <cmath>

#include "circle_wind.h"
#include "ground.h"
#include "phases.h"
#include "readings.h"
#include "turning.h"

namespace tavrel::pilot {
namespace {

// The first look's circling trimmed by this at both ends, where its
// half-minute window still reached into straight flight.
constexpr double kRoughTrim = 7.5;  // seconds
// Shorter first-look circling gives no wind.
constexpr double kMinRoughCircling = 20.0;  // seconds

// The wind of each stretch that the first look takes for circling, by the
// circle through its ground velocities.
WindField FirstWind(const Track& track, const Labels& rough) {
  WindField wind;
  const std::vector<Fix>& f = track.fixes;
  for (const Run& run : Runs(rough)) {
    if (!IsCircling(run.label)) continue;
    Span span{run.first, run.last};
    while (span.first < span.last && f[span.first].t < f[run.first].t + kRoughTrim) ++span.first;
    while (span.last > span.first && f[span.last].t > f[run.last].t - kRoughTrim) --span.last;
    if (f[span.last].t - f[span.first].t < kMinRoughCircling) continue;
    Vec2 centre;
    if (VelocityCircleCentre(track, span, &centre)) {
      wind.Add((f[span.first].t + f[span.last].t) / 2.0, centre);
    }
  }
  return wind;
}

}  // namespace

Reading AnalyseFlight(const std::vector<Sample>& samples) {
  Reading reading;
  const Track track = MakeTrack(samples);
  reading.interval = static_cast<int32_t>(std::lround(track.interval));
  if (track.fixes.empty()) return reading;
  const std::vector<Fix>& f = track.fixes;
  reading.first = f.front().sample;
  reading.last = f.back().sample;
  reading.duration = samples[static_cast<size_t>(reading.last)].time -
                     samples[static_cast<size_t>(reading.first)].time;
  for (size_t i = 1; i < f.size(); ++i) reading.distance += Distance(f[i - 1], f[i]);
  const Labels ground = GroundLabels(track);
  const WindField first = FirstWind(track, RoughCircling(track, ground));
  const std::vector<double> heading = AirHeadings(track, first);
  const std::vector<double> rates = TurnRates(track, heading, TurnWindow(track));
  const Labels labels = SettlePhases(track, CirclingLabels(rates, ground), heading, rates);
  Describe(track, samples.size(), labels, heading, first, &reading);
  return reading;
}

}  // namespace tavrel::pilot
