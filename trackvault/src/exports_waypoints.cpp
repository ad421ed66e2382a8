// Exports of the waypoints: thin calls of the store, each inside the export
// guard.
#include "exports_text.h"
#include "store/track_store.h"
#include "trackvault/trackvault.h"

using tv::Guarded;
using tv::TheStore;

extern "C" {

void DeleteWaypointAll_TVTK(void) {
  // Like the track exports, these act on the store from TheStore(). The void exports give the
  // caller no result either way.
  Guarded([] { TheStore().DeleteWaypointAll(); });
}
void DeleteWaypoint_TVTK(int32_t waypoint) {
  Guarded([&] { TheStore().DeleteWaypoint(waypoint); });
}
int32_t AddWaypointBuffer_TVTK(int32_t count) {
  return Guarded(0, [&] { return TheStore().AddWaypointBuffer(count); });
}
int32_t GetWaypointCount_TVTK(void) {
  return Guarded(0, [] { return TheStore().GetWaypointCount(); });
}

int32_t SetWaypointData_TVTK(int32_t waypoint, const char* id, const char* comment, double latitude,
                             double longitude, double altitude, uint16_t radius, float dst,
                             uint16_t symbol, uint16_t display) {
  // All the values go to the store in one call, and the getters below read them back one field at
  // a time.
  return Guarded(0, [&] {
    return TheStore().SetWaypointData(waypoint, id, comment, latitude, longitude, altitude, radius,
                                      dst, symbol, display);
  });
}

void GetWaypointID_TVTK(int32_t waypoint, OleStr* out) {
  // The ID comes back through the same 128-byte buffer as the track name, so at most 126 of its
  // characters reach *out.
  tv::HandOutText(
      out, [&](char* buffer, int32_t size) { TheStore().GetWaypointID(waypoint, buffer, size); });
}

void GetWaypointComment_TVTK(int32_t waypoint, OleStr* out) {
  tv::HandOutText(out, [&](char* buffer, int32_t size) {
    TheStore().GetWaypointComment(waypoint, buffer, size);
  });
}

int32_t GetWaypointPosition_TVTK(int32_t waypoint, double* latitude, double* longitude,
                                 double* altitude) {
  return Guarded(
      0, [&] { return TheStore().GetWaypointPosition(waypoint, latitude, longitude, altitude); });
}

uint16_t GetWaypointRadius_TVTK(int32_t waypoint) {
  return Guarded(uint16_t{0}, [&] {
    // When GetWaypoint returns null, 0 is returned, which is the same as a failed call and as a
    // stored radius of 0.
    const tv::Waypoint* w = TheStore().GetWaypoint(waypoint);
    return w ? w->radius : uint16_t{0};
  });
}
float GetWaypointDst_TVTK(int32_t waypoint) {
  return Guarded(0.0f, [&] {
    // Same pattern, with 0.0f for a null waypoint, typed float to match the export.
    const tv::Waypoint* w = TheStore().GetWaypoint(waypoint);
    return w ? w->dst : 0.0f;
  });
}
uint16_t GetWaypointSmbl_TVTK(int32_t waypoint) {
  return Guarded(uint16_t{0}, [&] {
    const tv::Waypoint* w = TheStore().GetWaypoint(waypoint);
    // The symbol and display getters use the same null check.
    return w ? w->symbol : uint16_t{0};
  });
}
uint16_t GetWaypointDspl_TVTK(int32_t waypoint) {
  return Guarded(uint16_t{0}, [&] {
    const tv::Waypoint* w = TheStore().GetWaypoint(waypoint);
    return w ? w->display : uint16_t{0};
  });
}

}  // extern "C"
