// The GPX reader on arbitrary bytes, read as a file into the store as tavrel
// reads one: a file it takes puts only positions on the globe into the
// store, and one it refuses gets one line that names the line of the fault.
// Whatever it put into the store is read back through the exports, routes
// included.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_input_file.h"
#include "host/files/gpx_reader.h"
#include "host/files/store_routes.h"
#include "store/track_store.h"
#include "trackvault/trackvault.h"
#include "tv/platform.h"

namespace {

void Silent(const char*, const char*, void*) {}

bool OnGlobe(double lat, double lon, double alt) {
  return std::fabs(lat) <= 90 && std::fabs(lon) <= 180 && std::isfinite(alt);
}

// "line N: what", N from 1, on one line; the store's own refusals name no
// line.
bool OneLineFault(const std::string& fault) {
  if (fault.empty()) return false;
  for (char c : fault) {
    if (static_cast<unsigned char>(c) < ' ') return false;
  }
  if (fault.rfind("the store cannot ", 0) == 0 || fault.rfind("cannot put the routes", 0) == 0)
    return true;
  if (fault.rfind("line ", 0) != 0) return false;
  char* end = nullptr;
  const long line = std::strtol(fault.c_str() + 5, &end, 10);
  return line >= 1 && end[0] == ':' && end[1] == ' ' && end[2] != '\0';
}

void CheckStore() {
  for (int32_t t = 0; t < GetTrackCount_TVTK(); ++t) {
    const int32_t points = GetTrackDataCount_TVTK(t);
    const int32_t segments = GetTrackSegmentCount_TVTK(t);
    if (points > 0 && segments < 1) __builtin_trap();
    for (int32_t p = 0; p < points; ++p) {
      double lat = 0, lon = 0, alt = 0;
      const int32_t segment = GetTrackPosition_TVTK(t, p, &lat, &lon, &alt);
      if (segment < 1 || segment > segments || !OnGlobe(lat, lon, alt)) __builtin_trap();
      (void)GetTrackUnixUTC_TVTK(t, p);
    }
    OleStr name = nullptr;
    GetTrackName_TVTK(t, &name);
    OleStrFree(name);
  }
  for (int32_t w = 0; w < GetWaypointCount_TVTK(); ++w) {
    double lat = 0, lon = 0, alt = 0;
    if (!GetWaypointPosition_TVTK(w, &lat, &lon, &alt) || !OnGlobe(lat, lon, alt)) __builtin_trap();
    OleStr id = nullptr, comment = nullptr;
    GetWaypointID_TVTK(w, &id);
    GetWaypointComment_TVTK(w, &comment);
    OleStrFree(id);
    OleStrFree(comment);
  }
  std::vector<tavrel::Route> routes;
  std::string error;
  if (!tavrel::StoredRoutes(&routes, &error)) __builtin_trap();
  for (const tavrel::Route& r : routes) {
    for (const tavrel::RoutePoint& p : r.points) {
      if (!OnGlobe(p.latitude, p.longitude, p.altitude)) __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::InputFile file;
  PlatformSetMessageHandler(Silent, nullptr);
  DeleteTrackAll_TVTK();
  DeleteWaypointAll_TVTK();
  SetTimezoneOffset_TVTK(0);
  std::string fault;
  if (!tavrel::ReadGpxFile(file.Write(data, size), &fault) && !OneLineFault(fault))
    __builtin_trap();
  CheckStore();
  DeleteTrackAll_TVTK();
  DeleteWaypointAll_TVTK();
  // The exports keep routes for good; the fuzz target empties them itself.
  tv::TheStore().DeleteRouteAll();
  return 0;
}
