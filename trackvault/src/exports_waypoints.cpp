// Exports of the waypoints: thin calls of the store.
#include "store/track_store.h"
#include "trackvault/trackvault.h"

using tv::TheStore;

namespace {
// Buffer of the string getters: at most 126 characters of stored text.
constexpr int32_t kStringBufferSize = 128;
}  // namespace

extern "C" {

void DeleteWaypointAll_TVTK(void) { TheStore().DeleteWaypointAll(); }
void DeleteWaypoint_TVTK(int32_t waypoint) { TheStore().DeleteWaypoint(waypoint); }
int32_t AddWaypointBuffer_TVTK(int32_t count) { return TheStore().AddWaypointBuffer(count); }
int32_t GetWaypointCount_TVTK(void) { return TheStore().GetWaypointCount(); }

int32_t SetWaypointData_TVTK(int32_t waypoint, const char* id, const char* comment,
                             double latitude, double longitude, double altitude, uint16_t radius,
                             float dst, uint16_t symbol, uint16_t display) {
  return TheStore().SetWaypointData(waypoint, id, comment, latitude, longitude, altitude, radius,
                                    dst, symbol, display);
}

void GetWaypointID_TVTK(int32_t waypoint, OleStr* out) {
  if (!out) return;
  char buffer[kStringBufferSize] = {};
  TheStore().GetWaypointID(waypoint, buffer, kStringBufferSize);
  *out = OleStrFromAnsi(buffer, kStringBufferSize);
}

void GetWaypointComment_TVTK(int32_t waypoint, OleStr* out) {
  if (!out) return;
  char buffer[kStringBufferSize] = {};
  TheStore().GetWaypointComment(waypoint, buffer, kStringBufferSize);
  *out = OleStrFromAnsi(buffer, kStringBufferSize);
}

int32_t GetWaypointPosition_TVTK(int32_t waypoint, double* latitude, double* longitude,
                                 double* altitude) {
  return TheStore().GetWaypointPosition(waypoint, latitude, longitude, altitude);
}

uint16_t GetWaypointRadius_TVTK(int32_t waypoint) {
  const tv::Waypoint* w = TheStore().GetWaypoint(waypoint);
  return w ? w->radius : 0;
}
float GetWaypointDst_TVTK(int32_t waypoint) {
  const tv::Waypoint* w = TheStore().GetWaypoint(waypoint);
  return w ? w->dst : 0.0f;
}
uint16_t GetWaypointSmbl_TVTK(int32_t waypoint) {
  const tv::Waypoint* w = TheStore().GetWaypoint(waypoint);
  return w ? w->symbol : 0;
}
uint16_t GetWaypointDspl_TVTK(int32_t waypoint) {
  const tv::Waypoint* w = TheStore().GetWaypoint(waypoint);
  return w ? w->display : 0;
}

}  // extern "C"
