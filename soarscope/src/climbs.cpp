// Climbs and wind: circling episodes longer than 30 seconds are climbs; the
// drift while circling gives the wind, since whole circles cancel the
// glider's own motion through the air.
#include <cstdlib>

#include "flight_data.h"
#include "terrameter/terrameter.h"

namespace soarscope {
namespace {

// Circling episodes of this length or less are not climbs, seconds.
constexpr int64_t kShortestClimb = 30;

}  // namespace

Wind WindOver(const Samples& s, const Records& r, size_t first, size_t end) {
  double dlat = 0.0, dlon = 0.0;
  int64_t seconds = 0;
  for (size_t i = first + 1; i < end; ++i) {
    if (std::abs(r[i].centering) != kMarkInside) continue;
    dlat += s[i].latitude - s[i - 1].latitude;
    dlon += s[i].longitude - s[i - 1].longitude;
    seconds += Dt(s, i);
  }
  // The drift is measured from the flight's first sample for every stretch.
  double lat0 = s[0].latitude, lon0 = s[0].longitude;
  Wind w;
  double d = CalcDistance(lat0, lon0, lat0 + dlat, lon0 + dlon, 0.0);
  if (seconds > 0) w.speed = d / static_cast<double>(seconds);
  // The glider drifts where the wind blows to: the wind comes from the opposite.
  w.direction = CalcDirection(lat0, lon0, lat0 + dlat, lon0 + dlon) - 180.0;
  if (w.direction < 0.0) w.direction += 360.0;
  return w;
}

void DetectClimbs(const Samples& s, AnalysisState& state) {
  Records& r = state.samples;
  size_t start = 0;
  for (size_t i = 1; i < r.size(); ++i) {
    int status = std::abs(r[i].centering);
    if (status == kMarkFirst) start = i;
    if (status != kMarkLast) continue;
    if (static_cast<int64_t>(s[i].time) - s[start].time > kShortestClimb) {
      ClimbRecord c;
      c.start = static_cast<int32_t>(start);
      c.end = static_cast<int32_t>(i);
      state.climbs.push_back(c);
    } else {
      for (size_t k = start; k <= i; ++k) r[k].centering = kMarkNone;
    }
    start = i;
  }
}

void EvaluateClimbs(const Samples& s, AnalysisState& state) {
  for (ClimbRecord& c : state.climbs) {
    size_t first = static_cast<size_t>(c.start), end = static_cast<size_t>(c.end);
    // From the start sample to the one before the end mark.
    int64_t ta = s[end - 1].time, tb = s[first].time;
    c.climb_rate =
        ta == tb ? 0.0 : (s[end - 1].altitude - s[first].altitude) / static_cast<double>(ta - tb);
    Wind w = WindOver(s, state.samples, first, end);
    c.wind_speed = w.speed;
    c.wind_direction = w.direction;
  }
}

}  // namespace soarscope
