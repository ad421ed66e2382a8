// The extent of all data of the store, for a map view that shows everything.
#include <algorithm>

#include "span/flight_span.h"

namespace tv {
namespace {

// Start values that any real position or altitude replaces.
constexpr double kExtentStart = 99999.0;
// Share of the span added as a margin on each side.
constexpr double kMargin = 0.1;
// Altitude range used when the data give none (metres).
constexpr double kDefaultAltMax = 9999.0;

// The start values are inverted, west and south high and east and north low, so the first position
// sets all four edges. The rectangle stays improper until two different latitudes and two
// different longitudes are seen.
struct Extent {
  double west = kExtentStart, north = -kExtentStart, east = -kExtentStart, south = kExtentStart;
  double altMax = -kExtentStart, altMin = kExtentStart;

  bool ProperRect() const { return south < north && west < east; }
  bool ProperAlt() const { return altMin < altMax; }
  void AddPosition(double lat, double lon) {
    north = std::max(north, lat);
    south = std::min(south, lat);
    west = std::min(west, lon);
    east = std::max(east, lon);
  }
  void AddAltitude(double alt) {
    altMax = std::max(altMax, alt);
    altMin = std::min(altMin, alt);
  }
};

void AddTracks(const TrackStore& store, Extent& e) {
  for (int32_t t = 0; t < store.GetTrackCount(); ++t) {
    const Track& track = *store.GetTrack(t);
    for (int32_t p = 0; track.points && p < track.pointCount; ++p) {
      e.AddPosition(track.points[p].latitude, track.points[p].longitude);
      e.AddAltitude(track.points[p].altitude);
    }
  }
}

void AddRoutes(const TrackStore& store, Extent& e, bool positions, bool altitudes) {
  for (int32_t r = 0; r < store.GetRouteCount(); ++r) {
    const Route& route = *store.GetRoute(r);
    for (int32_t j = 0; route.points && j < route.pointCount; ++j) {
      if (positions) e.AddPosition(route.points[j].latitude, route.points[j].longitude);
      if (altitudes) e.AddAltitude(route.points[j].altitude);
    }
  }
}

void AddWaypoints(const TrackStore& store, Extent& e, bool positions, bool altitudes) {
  for (int32_t i = 0; i < store.GetWaypointCount(); ++i) {
    const Waypoint& w = *store.GetWaypoint(i);
    if (positions) e.AddPosition(w.latitude, w.longitude);
    if (altitudes) e.AddAltitude(w.altitude);
  }
}

}  // namespace

DataExtent AutoScaleValue(const TrackStore& store) {
  Extent e;
  AddTracks(store, e);
  // Routes, then waypoints, only fill what the tracks left improper. A track of one point gives
  // south equal to north, so route positions are added. The checks are made again before the
  // waypoints, after the routes have been added.
  AddRoutes(store, e, !e.ProperRect(), !e.ProperAlt());
  AddWaypoints(store, e, !e.ProperRect(), !e.ProperAlt());
  // With no proper extent, the result is the whole earth and 0 to 9999 m.
  DataExtent out{-180.0, 90.0, 180.0, -90.0, kDefaultAltMax, 0.0};
  if (e.ProperRect()) {
    out.north = e.north + (e.north - e.south) * kMargin;
    // The south margin is taken from the already widened north, so it comes out a little larger:
    // north 50 and south 40 give out.north 51 and out.south 40 - 1.1 = 38.9. West and east work
    // the same way.
    out.south = e.south - (out.north - e.south) * kMargin;
    out.east = e.east + (e.east - e.west) * kMargin;
    out.west = e.west - (out.east - e.west) * kMargin;
  }
  if (e.ProperAlt()) {
    out.altMax = e.altMax + (e.altMax - e.altMin) * kMargin;
    out.altMin = e.altMin - (out.altMax - e.altMin) * kMargin;
  }
  return out;
}

}  // namespace tv
