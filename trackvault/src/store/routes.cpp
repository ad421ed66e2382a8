// Routes of the store: named lists of points with the waypoint layout.
#include <cstring>
#include <limits>
#include <new>

#include "store/track_store.h"

namespace tv {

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

void TrackStore::DeleteRouteAll() {
  routes_.clear();
  routes_.shrink_to_fit();
}

int32_t TrackStore::AllocateRouteBuffer(int32_t n) {
  if (n < 1) return 0;
  DeleteRouteAll();
  try {
    routes_.resize(static_cast<size_t>(n));
  } catch (...) {
    return 0;
  }
  return 1;
}

int32_t TrackStore::AddRoute() {
  if (routes_.empty()) return AllocateRouteBuffer(1);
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

const char* TrackStore::GetRouteName(int32_t r, char* buffer, int32_t size) const {
  if (!ValidRoute(r)) return nullptr;
  const char* name = routes_[static_cast<size_t>(r)].name;
  GetTextField(name, kCommentSize, buffer, size);
  return name;
}

int32_t TrackStore::SetRouteDataCount(int32_t r, int32_t n) {
  if (!ValidRoute(r)) return 0;
  Route& route = routes_[static_cast<size_t>(r)];
  if (n < 0 || n >= route.pointCount) return 0;
  route.pointCount = n;
  return 1;
}

int32_t TrackStore::GetRouteDataCount(int32_t r) const {
  return ValidRoute(r) ? routes_[static_cast<size_t>(r)].pointCount : 0;
}

int32_t TrackStore::InsertRouteData(int32_t r, int32_t pos, const char* id, const char* comment,
                                    double lat, double lon, double alt, float dst, uint16_t symbol,
                                    uint16_t display) {
  if (!ValidRoute(r) || pos < 0) return 0;
  Route& route = routes_[static_cast<size_t>(r)];
  if (pos > route.pointCount) pos = route.pointCount;
  const size_t count = static_cast<size_t>(route.pointCount);
  std::unique_ptr<RouteData[]> grown(new (std::nothrow) RouteData[count + 1]());
  if (!grown) return 0;
  const size_t at = static_cast<size_t>(pos);
  if (at > 0) std::memcpy(grown.get(), route.points.get(), sizeof(RouteData) * at);
  if (count > at) {
    std::memcpy(grown.get() + at + 1, route.points.get() + at, sizeof(RouteData) * (count - at));
  }
  grown[at] = MakeRouteData(id, comment, lat, lon, alt, dst, symbol, display);
  route.points = std::move(grown);
  ++route.pointCount;
  return 1;
}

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

Route* TrackStore::GetRoute(int32_t r) {
  return ValidRoute(r) ? &routes_[static_cast<size_t>(r)] : nullptr;
}

const RouteData* TrackStore::GetRoutePoint(int32_t r, int32_t j) const {
  if (!ValidRoute(r)) return nullptr;
  const Route& route = routes_[static_cast<size_t>(r)];
  if (!route.points || j < 0 || j >= route.pointCount) return nullptr;
  return &route.points[static_cast<size_t>(j)];
}

const char* TrackStore::GetRouteDataID(int32_t r, int32_t j, char* buffer, int32_t size) const {
  const RouteData* d = GetRoutePoint(r, j);
  if (!d) return nullptr;
  GetTextField(d->id, kNameSize, buffer, size);
  return d->id;
}

const char* TrackStore::GetRouteDataComment(int32_t r, int32_t j, char* buffer,
                                            int32_t size) const {
  const RouteData* d = GetRoutePoint(r, j);
  if (!d) return nullptr;
  GetTextField(d->comment, kCommentSize, buffer, size);
  return d->comment;
}

int32_t TrackStore::GetRouteDataPosition(int32_t r, int32_t j, double* lat, double* lon,
                                         double* alt) const {
  const RouteData* d = GetRoutePoint(r, j);
  if (!d) return 0;
  if (lat) *lat = d->latitude;
  if (lon) *lon = d->longitude;
  if (alt) *alt = d->altitude;
  return 1;
}

}  // namespace tv
