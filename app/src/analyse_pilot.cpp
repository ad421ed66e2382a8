// The report of tavrel analyse from the pilot's reading of the flight. The
// totals are those of the points as logged, as the track store and the
// flight analysis library give them: time from first to last point,
// distance along every point.
#include <cmath>

#include "analyse_report.h"
#include "pilot/pilot_analysis.h"
#include "terrameter/terrameter.h"

namespace tavrel {
namespace {

void Totals(AnalysisReport* r) {
  const std::vector<FlightPoint>& p = r->points;
  r->flight_time = p.back().time - p.front().time;
  r->total_distance = 0.0;
  for (size_t i = 1; i < p.size(); ++i) {
    r->total_distance += CalcDistance(p[i - 1].lat, p[i - 1].lon, p[i].lat, p[i].lon, 0.0);
  }
  r->average_speed = r->flight_time > 0 ? r->total_distance / r->flight_time * 3.6 : 0.0;
}

}  // namespace

void AnalyseAsPilot(AnalysisReport* r) {
  std::vector<pilot::Sample> samples;
  samples.reserve(r->points.size());
  for (const FlightPoint& p : r->points) samples.push_back({p.lat, p.lon, p.alt, p.time});
  const pilot::Reading reading = pilot::AnalyseFlight(samples);
  Totals(r);
  r->wind_known = reading.wind_known;
  r->wind_speed = reading.wind_speed;
  r->wind_from = reading.wind_from;
  r->cw_circles = reading.cw_circles;
  r->ccw_circles = reading.ccw_circles;
  for (const pilot::Climb& c : reading.climbs) {
    r->climbs.push_back({c.start, c.end, c.gain, c.rate, c.wind_known, c.wind_speed, c.wind_from});
  }
  for (const pilot::Glide& g : reading.glides) {
    r->glides.push_back({g.start, g.end, g.distance, g.speed, g.ratio});
  }
}

}  // namespace tavrel
