/*
 * Replaces the store's contents with a downloaded flight and its waypoints, or with waypoints
 * alone, and reads the waypoints back. StoreDownload and StoreWaypoints both clear all tracks and
 * waypoints before filling the store, and PutWaypoints relies on that when it checks the count.
 * Text goes through StoreText, so it is converted to the store's code page and cut to the field
 * sizes.
 */
#include "host/files/store_download.h"

#include "host/files/store_text.h"
#include "host/text/report_text.h"
#include "trackvault/trackvault.h"

namespace tavrel {
namespace {

// The store's waypoint list replaced by these.
bool PutWaypoints(const std::vector<WaypointRecord>& waypoints, std::string* error) {
  const auto count = static_cast<int32_t>(waypoints.size());
  // No buffer is requested for zero waypoints; since the store was cleared, its count must then
  // equal exactly the number asked for.
  if (count > 0) AddWaypointBuffer_TVTK(count);
  if (GetWaypointCount_TVTK() != count) {
    // The comma expression sets the message and returns false in one statement.
    return *error = "cannot hold " + std::to_string(count) + " waypoints", false;
  }
  for (int32_t i = 0; i < count; ++i) {
    const WaypointRecord& w = waypoints[static_cast<size_t>(i)];
    // The four trailing zeros leave the waypoint's remaining attributes unset.
    SetWaypointData_TVTK(i, StoreText(w.id, kNameBytes).c_str(),
                         StoreText(w.comment, kCommentBytes).c_str(), w.lat, w.lon, w.alt, 0, 0, 0,
                         0);
  }
  return true;
}

}  // namespace

bool StoreDownload(const std::string& device, const std::vector<FlightPoint>& points,
                   const std::vector<WaypointRecord>& waypoints, const char* unit,
                   std::string* error) {
  DeleteTrackAll_TVTK();
  DeleteWaypointAll_TVTK();
  SetTimezoneOffset_TVTK(0);  // the points carry UTC times
  const auto count = static_cast<int32_t>(points.size());
  if (!points.empty()) {
    // One track with room for every point; if either step fails, nothing is written into it.
    if (!AddTrack_TVTK(1) || !AllocateTrackDataBuffer_TVTK(0, count)) {
      return *error = "cannot hold " + std::to_string(count) + " " + unit, false;
    }
    for (int32_t i = 0; i < count; ++i) {
      const FlightPoint& p = points[static_cast<size_t>(i)];
      // Every point is given segment 1, so the flight forms a single segment.
      SetTrackPosition_TVTK(0, i, 1, p.lat, p.lon, p.alt);
      SetTrackUnixUTC_TVTK(0, i, p.time);
    }
    // The track is named after the device and the UTC date of its first point, in year-month-day
    // form.
    const std::string name = UtcText(points.front().time, (device + " %Y-%m-%d").c_str());
    SetTrackName_TVTK(0, StoreText(name, kNameBytes).c_str());
    UpdateDistance_TVTK(0, 0.0);
  }
  // Waypoints are stored even when the download brought no points.
  return PutWaypoints(waypoints, error);
}

bool StoreWaypoints(const std::vector<WaypointRecord>& waypoints, std::string* error) {
  DeleteTrackAll_TVTK();
  DeleteWaypointAll_TVTK();
  return PutWaypoints(waypoints, error);
}

std::vector<WaypointRecord> StoredWaypoints() {
  std::vector<WaypointRecord> waypoints(static_cast<size_t>(GetWaypointCount_TVTK()));
  for (int32_t i = 0; i < static_cast<int32_t>(waypoints.size()); ++i) {
    WaypointRecord& w = waypoints[static_cast<size_t>(i)];
    OleStr id = nullptr, comment = nullptr;
    GetWaypointID_TVTK(i, &id);
    GetWaypointComment_TVTK(i, &comment);
    w.id = TakeUtf8(id);
    w.comment = TakeUtf8(comment);
    // The position call's result is not checked; the record keeps whatever values the call leaves.
    GetWaypointPosition_TVTK(i, &w.lat, &w.lon, &w.alt);
  }
  return waypoints;
}

}  // namespace tavrel
