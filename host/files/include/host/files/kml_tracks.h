// The host's KML writer of tracks for a flight's replay and its climbs:
// each point with its time (gx:Track), and the track in the colours of its
// vertical speed with a legend. The store's own KML writer stays the plain
// export.
#ifndef TAVREL_KML_TIMED_H
#define TAVREL_KML_TIMED_H

#include <optional>
#include <string>
#include <vector>

#include "host/files/flight_point.h"

namespace tavrel {

// A scored route, written as a folder of its own: its legs (a triangle's
// three, closed), a triangle's closing line, and its points with their
// times.
struct KmlRoute {
  std::string name;                 // the folder's name ("FAI Triangle 428.60 (xcontest)")
  std::vector<std::string> roles;   // each point's name ("start", "tp1", ...)
  std::vector<FlightPoint> points;  // in flight order: start, turnpoints, finish
  bool triangle = false;
};

struct KmlTrackOptions {
  // A gx:Track with a when per point, which Google Earth's time slider
  // replays; else LineStrings.
  bool timed = false;
  // Pieces of the track as Placemarks styled by climb class (one Folder per
  // class, which the places list shows as the legend, and a legend table in
  // the document's description); else one Placemark per track.
  bool colourByClimb = false;
  std::optional<KmlRoute> route;
};

// Writes every track of the store to path as KML 2.2, replacing it only
// when the whole file was written. False with the reason (a few words) in
// *error, also for a timed file of a track with points without a time.
bool WriteKmlTracks(const std::string& path, const KmlTrackOptions& options, std::string* error);

}  // namespace tavrel

#endif
