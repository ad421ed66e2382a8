// Routes of the store: named lists of points with the waypoint layout.
#include <cstring>
#include <limits>
#include <new>

#include "store/track_store.h"

namespace tv {

// The record starts zeroed, so a null id or comment leaves that field empty. The altitude is
// narrowed to float.
RouteData MakeRouteData(const char* id, const char* comment, double lat, double lon, double alt,
                        float dst, uint16_t symbol, uint16_t display) {
  RouteData d{};
  if (id) SetTextField(d.id, kNameSize, id);
  if (comment) SetTextField(d.comment, kCommentSize, comment);
  d.latitude = lat;
  d.longitude = lon;
  d.altitude = static_cast<float>(alt);
  d.dst = dst;
  d.symbol = symbol;
  d.display = display;
  return d;
}

// shrink_to_fit after clear gives back the vector's capacity as well as its routes.
void TrackStore::DeleteRouteAll() {
  routes_.clear();
  routes_.shrink_to_fit();
}

// Returns the new route count, so the new route's index is the count minus 1; returns 0 when
// growing the vector throws.
int32_t TrackStore::AddRoute() {
  try {
    routes_.emplace_back();
  } catch (...) {
    return 0;
  }
  return GetRouteCount();
}

int32_t TrackStore::SetRouteName(int32_t r, const char* name) {
  if (!ValidRoute(r) || !name) return 0;
  SetTextField(routes_[static_cast<size_t>(r)].name, kCommentSize, name);
  return 1;
}

// Builds a new array of old plus n records and copies both parts into it before swapping it in, so
// a failed allocation leaves the route unchanged. n of 0 returns 1 without allocating, and a total
// above the int32 range is refused.
int32_t TrackStore::AppendRouteData(int32_t r, const RouteData* records, int32_t n) {
  if (!ValidRoute(r) || n < 0 || (n > 0 && !records)) return 0;
  Route& route = routes_[static_cast<size_t>(r)];
  if (n > std::numeric_limits<int32_t>::max() - route.pointCount) return 0;
  if (n == 0) return 1;
  const size_t count = static_cast<size_t>(route.pointCount);
  std::unique_ptr<RouteData[]> grown(new (std::nothrow) RouteData[count + static_cast<size_t>(n)]);
  if (!grown) return 0;
  if (count > 0) std::memcpy(grown.get(), route.points.get(), sizeof(RouteData) * count);
  std::memcpy(grown.get() + count, records, sizeof(RouteData) * static_cast<size_t>(n));
  route.points = std::move(grown);
  route.pointCount += n;
  return 1;
}

const Route* TrackStore::GetRoute(int32_t r) const {
  return ValidRoute(r) ? &routes_[static_cast<size_t>(r)] : nullptr;
}

}  // namespace tv
