// The report of tavrel analyse from the pilot's reading of the flight. The
// totals are those of the points the reading kept (a lone position or time
// spike left out): time from the first to the last, distance along every
// one.
#include <cmath>

#include "host/analysis/analyse_report.h"
#include "host/analysis/pilot_analysis.h"

namespace tavrel {
namespace {

void Totals(const pilot::Reading& reading, AnalysisReport* r) {
  r->flight_time = static_cast<int32_t>(reading.duration);
  r->total_distance = reading.distance;
  r->average_speed = r->flight_time > 0 ? r->total_distance / r->flight_time * 3.6 : 0.0;
}

}  // namespace

void AnalyseAsPilot(AnalysisReport* r) {
  std::vector<pilot::Sample> samples;
  samples.reserve(r->points.size());
  for (const FlightPoint& p : r->points) samples.push_back({p.lat, p.lon, p.alt, p.time});
  const pilot::Reading reading = pilot::AnalyseFlight(samples);
  Totals(reading, r);
  r->first = reading.first;
  r->last = reading.last;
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
