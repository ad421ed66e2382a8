#include "span/flight_span.h"

namespace tv {
namespace {

// Legs at this speed or more (km/h) are moving: a run of them longer than
// kTakeOffRunSeconds is the take-off.
constexpr double kMovingKmh = 2.0;
// Legs below this speed (km/h) after take-off are slow: a run of them longer
// than kLandingRunSeconds is the landing. The flight's average must reach it.
constexpr double kSlowKmh = 10.0;
constexpr int32_t kTakeOffRunSeconds = 60;
constexpr int32_t kLandingRunSeconds = 20;
// Speed of a leg between two points of the same time (km/h).
constexpr double kInstantLegKmh = 9999.9;
// metres per second to km/h.
constexpr double kMsToKmh = 3.6;

double LegSpeed(const TrackStore& store, int32_t t, int32_t j, int32_t i) {
  const int32_t dt = store.ElapsedTime(t, j, i);
  if (dt == 0) return kInstantLegKmh;
  return store.TrackDistance(t, j, i) * kMsToKmh / dt;
}

// Scan state: candidate starts of a moving run before take-off (a) and of a
// slow run after it (b).
struct SpanScan {
  int32_t from = -1, to = -1;
  int32_t a = -1, b = -1;
};

// Seconds the current run has lasted at point i (-1 when there is none).
int32_t RunSeconds(const TrackStore& store, int32_t t, SpanScan& sc, int32_t i, double v) {
  if (sc.from < 0 && sc.a < 0 && v >= kMovingKmh) {
    sc.a = i;
    sc.b = -1;
    return 0;
  }
  if (sc.from >= 0 && sc.b < 0 && v < kSlowKmh) {
    sc.a = -1;
    sc.b = i;
    return 0;
  }
  if (v < kMovingKmh) {
    sc.a = -1;
    return sc.b >= 0 ? store.ElapsedTime(t, sc.b, i) : -1;
  }
  if (v > kSlowKmh) sc.b = -1;
  if (sc.a >= 0) return store.ElapsedTime(t, sc.a, i);
  return sc.b >= 0 ? store.ElapsedTime(t, sc.b, i) : -1;
}

// Scans points first..last; true when the landing ended the scan.
bool ScanLegs(const TrackStore& store, int32_t t, int32_t first, int32_t last, SpanScan& sc) {
  for (int32_t i = first + 1; i <= last; ++i) {
    const int32_t run = RunSeconds(store, t, sc, i, LegSpeed(store, t, i - 1, i));
    if (sc.from < 0 && run > kTakeOffRunSeconds) {
      sc.from = sc.a;
      sc.a = -1;
    } else if (sc.from >= 0 && sc.to < 0 && run > kLandingRunSeconds) {
      sc.to = sc.b;
      return true;
    }
  }
  return false;
}

bool TooSlowOnAverage(const TrackStore& store, int32_t t, int32_t from, int32_t to) {
  const double d = store.TrackDistance(t, from, to) * kMsToKmh;
  const int32_t seconds = store.ElapsedTime(t, from, to);
  if (seconds == 0) return !(d > 0.0);
  return d / seconds < kSlowKmh;
}

}  // namespace

// Span of the points first..last of track t (a segment's range).
void InAirSpan(const TrackStore& store, int32_t t, int32_t first, int32_t last, int32_t* from,
               int32_t* to) {
  SpanScan sc;
  const bool landed = ScanLegs(store, t, first, last, sc);
  if (!landed && sc.b >= 1) sc.to = sc.b;  // a short slow run at the end still lands
  if (sc.from >= 0 && sc.to < 0) sc.to = last;
  if (sc.to <= sc.from || TooSlowOnAverage(store, t, sc.from, sc.to)) {
    sc.from = first;
    sc.to = last;
  }
  *from = sc.from;
  *to = sc.to;
}

int32_t InAirFromTo(const TrackStore& store, int32_t t, int32_t s, int32_t* from, int32_t* to) {
  int32_t f = -1, l = -1;
  if (from) *from = -1;
  if (to) *to = -1;
  if (!store.GetTrackSegment(t, s, &f, &l)) return 0;
  InAirSpan(store, t, f, l, &f, &l);
  if (from) *from = f;
  if (to) *to = l;
  return 1;
}

int32_t Airtime(const TrackStore& store, int32_t t, int32_t s) {
  int32_t from = -1, to = -1;
  if (!InAirFromTo(store, t, s, &from, &to)) return 0;
  return store.ElapsedTime(t, from, to);
}

}  // namespace tv
