// Writes the store as a GPX 1.1 document: waypoints as wpt, routes as rte,
// tracks as trk with one trkseg per segment, each point with its height and
// time.
#ifndef TAVREL_GPX_WRITER_H
#define TAVREL_GPX_WRITER_H

#include <string>

namespace tavrel {

// Writes every waypoint, route (when withRoutes: the store may hold some)
// and track of the store to path, replacing it only when the whole file was
// written. False with the reason (a few words)
// in *error.
bool WriteGpxFile(const std::string& path, bool withRoutes, std::string* error);

}  // namespace tavrel

#endif
