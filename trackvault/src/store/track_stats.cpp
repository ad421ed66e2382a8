// Per-point statistics of a track: distances and directions, elapsed time and
// the point at a given time.
#include <cmath>

#include "store/sphere.h"
#include "store/track_store.h"

namespace tv {
namespace {

// Distances and directions of points[0..n), each latitude's sine and cosine
// taken once; the same bits as SphereDistance and SphereDirection per leg.
void ComputeDistances(TrackData* pts, int32_t n, double h) {
  if (n < 1) return;
  pts[0].distance = 0.0;
  pts[0].direction = 0;
  LegEnd a = MakeLegEnd(pts[0].latitude, pts[0].longitude);
  for (int32_t p = 1; p < n; ++p) {
    const LegEnd b = MakeLegEnd(pts[p].latitude, pts[p].longitude);
    double leg, dir;
    SphereLeg(a, b, h, &leg, &dir);
    pts[p].distance = pts[p - 1].distance + leg;
    // A position that is not a number (read from a damaged file) has no
    // direction; converting NaN to an integer is undefined.
    pts[p].direction = std::isfinite(dir) ? static_cast<int16_t>(dir) : int16_t{0};
    a = b;
  }
}

}  // namespace

int32_t TrackStore::UpdateDistance(int32_t i, double h) {
  if (!ValidTrack(i)) return 0;
  Track& t = tracks_[static_cast<size_t>(i)];
  if (!t.points) return 0;
  staleDistances_[static_cast<size_t>(i)] = 0;
  ComputeDistances(t.points.get(), t.pointCount, h);
  return 1;
}

void TrackStore::MarkDistancesStale(int32_t i) {
  if (ValidTrack(i)) staleDistances_[static_cast<size_t>(i)] = 1;
}

void TrackStore::RefreshDistances(int32_t i) const {
  uint8_t& stale = staleDistances_[static_cast<size_t>(i)];
  if (!stale) return;
  stale = 0;
  const Track& t = tracks_[static_cast<size_t>(i)];
  if (t.points) ComputeDistances(t.points.get(), t.pointCount, 0.0);
}

double TrackStore::TrackDistance(int32_t i, int32_t from, int32_t to) const {
  if (!ValidPoint(i, from) || !ValidPoint(i, to)) return -1.0;
  if (to <= from) return 0.0;
  RefreshDistances(i);
  const TrackData* pts = tracks_[static_cast<size_t>(i)].points.get();
  return pts[to].distance - pts[from].distance;
}

int16_t TrackStore::GetTrackDirection(int32_t i, int32_t p) const {
  if (!ValidTrack(i)) return 0;
  const Track& t = tracks_[static_cast<size_t>(i)];
  if (!t.points || p < 0 || p >= t.pointCount - 1) return 0;
  RefreshDistances(i);
  return t.points[static_cast<size_t>(p)].direction;
}

int32_t TrackStore::ElapsedTime(int32_t i, int32_t from, int32_t to) const {
  if (!ValidTrack(i) || from < 0 || to < 0) return -1;
  const Track& t = tracks_[static_cast<size_t>(i)];
  if (!t.points || t.pointCount < 1) return -1;
  const int32_t b = to < t.pointCount ? to : t.pointCount - 1;
  const int32_t a = from <= b ? from : 0;
  return static_cast<int32_t>(t.points[static_cast<size_t>(b)].time -
                              t.points[static_cast<size_t>(a)].time);
}

int32_t TrackStore::GetTrackDataPtr_by_time(int32_t i, int32_t t) {
  if (hints_.empty() || !ValidTrack(i)) return -1;
  const int32_t n = tracks_[static_cast<size_t>(i)].pointCount;
  TrackTimeHint& hint = hints_[static_cast<size_t>(i)];
  const int32_t i0 = hint.index;
  int32_t result;
  if (hint.time > t) {
    // An earlier time than last asked: the last point at or before t.
    result = -1;
    if (i0 < 0) {
      result = i0;
    } else {
      for (int32_t p = i0; p >= 0; --p) {
        if (GetTrackUnixUTC(i, p) <= t) {
          result = p;
          break;
        }
      }
    }
  } else if (i0 >= n) {
    result = n - 1;
  } else {
    // The same or a later time: the last point earlier than t.
    result = n - 1;
    for (int32_t p = i0; p < n; ++p) {
      if (GetTrackUnixUTC(i, p) >= t) {
        result = p > 0 ? p - 1 : p;
        break;
      }
    }
  }
  if (result >= n) result = n - 1;
  hint = {t, result};
  return result;
}

}  // namespace tv
