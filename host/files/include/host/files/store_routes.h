// The store's routes, which its exports neither hand out nor take: they
// leave the store through a native track file (Save_TVTK) and enter it
// through one (Load_TVTK), whose layout is the store's published file
// format.
#ifndef TAVREL_STORE_ROUTES_H
#define TAVREL_STORE_ROUTES_H

#include <cstdint>
#include <string>
#include <vector>

namespace tavrel {

// One route point, with the texts in UTF-8.
struct RoutePoint {
  std::string id, comment;
  double latitude = 0, longitude = 0;  // degrees
  double altitude = 0;                 // metres
  float dst = 0;                       // distance attribute, as stored
  uint16_t symbol = 0, display = 0;    // codes, as stored
};

struct Route {
  std::string name;  // UTF-8
  std::vector<RoutePoint> points;
};

// The routes of the store, in order. False with a one-line reason in *error
// when the store could not be saved or read back.
bool StoredRoutes(std::vector<Route>* routes, std::string* error);

// Appends routes to the store (texts cut to what the store keeps). False
// with a one-line reason in *error when the store did not take them.
bool AddRoutes(const std::vector<Route>& routes, std::string* error);

}  // namespace tavrel

#endif
