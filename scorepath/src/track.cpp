// The fixes that count, ready for the search.
#include "track.h"

#include <cmath>

namespace scorepath {

namespace {

// Turns the caller's fixes into the Track the search works on, and can thin it. PrepareTrack skips
// invalid fixes and any fix whose time equals the last kept one. It refuses a valid fix off the
// globe, and shifts longitudes by whole turns so that no step between kept fixes exceeds half a
// turn. Thinned keeps every step-th fix plus the last one, and records where each kept fix sits in
// the full track.
constexpr double kMaxLatitude = 90.0;
constexpr double kMaxLongitude = 180.0;
constexpr double kFullTurn = 360.0;

bool OnTheGlobe(const ScorepathFix& fix) {
  return std::isfinite(fix.latitude) && std::isfinite(fix.longitude) &&
         std::fabs(fix.latitude) <= kMaxLatitude && std::fabs(fix.longitude) <= kMaxLongitude;
}

}  // namespace

int32_t PrepareTrack(const ScorepathFix* fixes, int32_t count, Track* track) {
  *track = Track{};
  // A negative count reserves nothing and runs no loop, so it ends in SCOREPATH_TOO_FEW_FIXES.
  const auto most = static_cast<size_t>(count > 0 ? count : 0);
  track->lat.reserve(most);
  track->lon.reserve(most);
  track->input.reserve(most);
  bool any = false;
  int64_t lastTime = 0;
  double shift = 0.0;  // whole turns added to keep longitudes continuous
  double lastLon = 0.0;
  for (int32_t i = 0; i < count; ++i) {
    const ScorepathFix& fix = fixes[i];
    if (fix.valid == 0) continue;
    // One bad valid fix ends the whole preparation, and the track keeps only what was counted
    // before it.
    if (!OnTheGlobe(fix)) return SCOREPATH_BAD_FIX;
    // Only the last kept time is compared, so a repeat of an earlier, non-adjacent time is kept.
    if (any && fix.time == lastTime) continue;
    double lon = fix.longitude + shift;
    // A step of more than half a turn crosses the antimeridian: the shorter
    // way round is the one flown.
    if (any && lon - lastLon > kMaxLongitude) {
      shift -= kFullTurn;
      lon -= kFullTurn;
    } else if (any && lon - lastLon < -kMaxLongitude) {
      // Example: last kept lon 179.9 and next raw -179.9 give a step of -359.8, so the shift
      // becomes +360 and the fix is stored at 180.1. The shift then carries over to every later
      // fix.
      shift += kFullTurn;
      lon += kFullTurn;
    }
    track->lat.push_back(fix.latitude);
    track->lon.push_back(lon);
    track->input.push_back(i);
    lastTime = fix.time;
    lastLon = lon;
    any = true;
  }
  return track->size() < SCOREPATH_MIN_FIXES ? SCOREPATH_TOO_FEW_FIXES : SCOREPATH_OK;
}

Track Thinned(const Track& track, int32_t step, std::vector<int32_t>* fullIndex) {
  Track thin;
  fullIndex->clear();
  const int32_t n = track.size();
  // This covers the n / step fixes taken on the grid, plus the last fix appended after them.
  const auto most = static_cast<size_t>(n / step + 2);
  thin.lat.reserve(most);
  thin.lon.reserve(most);
  thin.input.reserve(most);
  fullIndex->reserve(most);
  auto take = [&](int32_t k) {
    thin.lat.push_back(track.lat[k]);
    thin.lon.push_back(track.lon[k]);
    thin.input.push_back(track.input[k]);
    fullIndex->push_back(k);
  };
  for (int32_t i = 0; i < n; i += step) take(i);
  // With n = 11 and step = 3, the loop takes 0, 3, 6 and 9, and 10 is added here; with n = 10, 9
  // is already last. The n > 0 check keeps back() off an empty index.
  if (n > 0 && fullIndex->back() != n - 1) take(n - 1);
  return thin;
}

}  // namespace scorepath
