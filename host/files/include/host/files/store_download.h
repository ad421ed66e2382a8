// What a device brings home, put into the store and taken out of it: the
// device sessions hand over plain points and waypoints, and only this part
// of the host writes them into Trackvault.
#ifndef TAVREL_STORE_DOWNLOAD_H
#define TAVREL_STORE_DOWNLOAD_H

#include <string>
#include <vector>

#include "host/files/flight_point.h"

namespace tavrel {

// A waypoint as a device hands it over or takes it, texts in UTF-8.
struct WaypointRecord {
  std::string id, comment;
  double lat = 0, lon = 0, alt = 0;  // degrees, degrees, metres
};

// Empties the store's tracks and waypoints, then puts in one track of the
// points with UTC times, named `device` and the UTC date of its first point
// ("SkyTraq 2026-07-14"), and the waypoints (ids and comments cut to what
// the store keeps). False with a one-line reason in *error when the store
// cannot hold them; `unit` names the points in it ("points", "fixes").
bool StoreDownload(const std::string& device, const std::vector<FlightPoint>& points,
                   const std::vector<WaypointRecord>& waypoints, const char* unit,
                   std::string* error);

// Empties the store's tracks and waypoints, then puts in the waypoints.
bool StoreWaypoints(const std::vector<WaypointRecord>& waypoints, std::string* error);

// The store's waypoints.
std::vector<WaypointRecord> StoredWaypoints();

}  // namespace tavrel

#endif
