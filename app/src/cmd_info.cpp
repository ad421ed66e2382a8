// tavrel info FILE: what a track file holds, read through Trackvault.
#include <time.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "command.h"
#include "report_text.h"
#include "trackfiles.h"
#include "trackvault/trackvault.h"

namespace {

// Take-off, landing and airtime of a segment (the whole segment when no
// flight is found in it).
void PrintFlightSpan(int32_t t, int32_t s) {
  int32_t from = -1, to = -1;
  if (!GetInAirFromTo_TVTK(t, s, 2.0, &from, &to)) {
    std::printf("  segment %d: no points\n", s);
    return;
  }
  std::printf("  segment %d: take-off %s (point %d), landing %s (point %d), airtime %s\n", s,
              tavrel::UtcText(GetTrackUnixUTC_TVTK(t, from)).c_str(), from,
              tavrel::UtcText(GetTrackUnixUTC_TVTK(t, to)).c_str(), to,
              tavrel::DurationText(GetAirtime_TVTK(t, s, 2.0)).c_str());
}

void PrintExtent() {
  double west = 0, north = 0, east = 0, south = 0, altMax = 0, altMin = 0;
  GetAutoScaleValue_TVTK(&west, &north, &east, &south, &altMax, &altMin);
  std::printf("extent: west %.6f, north %.6f, east %.6f, south %.6f; altitude %.1f to %.1f m\n",
              west, north, east, south, altMin, altMax);
}

void PrintTrack(int32_t t) {
  OleStr name = nullptr;
  GetTrackName_TVTK(t, &name);
  const int32_t n = GetTrackDataCount_TVTK(t);
  std::printf("track %d \"%s\": %d points, %d segments\n", t, tavrel::TakeUtf8(name).c_str(), n,
              GetTrackSegmentCount_TVTK(t));
  if (n < 1) return;
  const int32_t from = GetTrackUnixUTC_TVTK(t, 0), to = GetTrackUnixUTC_TVTK(t, n - 1);
  std::printf("  time      %s to %s UTC, %s\n", tavrel::UtcText(from).c_str(),
              tavrel::UtcText(to).c_str(),
              tavrel::DurationText(GetElapsedTime_TVTK(t, 0, n - 1)).c_str());
  std::printf("  distance  %.3f km along the track\n", GetTrackDistance_TVTK(t, 0, n - 1) / 1000.0);
  for (int32_t s = 1; s <= GetTrackSegmentCount_TVTK(t); ++s) PrintFlightSpan(t, s);
}

void PrintWaypoints() {
  const int32_t n = GetWaypointCount_TVTK();
  std::printf("waypoints: %d\n", n);
  for (int32_t w = 0; w < n; ++w) {
    OleStr id = nullptr;
    GetWaypointID_TVTK(w, &id);
    double lat = 0, lon = 0, alt = 0;
    GetWaypointPosition_TVTK(w, &lat, &lon, &alt);
    std::printf("  %-22s %11.6f %12.6f %7.1f m\n", tavrel::TakeUtf8(id).c_str(), lat, lon, alt);
  }
}

int Info(const tavrel::Args& args) {
  if (args.size() != 1) return tavrel::Fail("usage: tavrel info FILE");
  std::string error;
  if (!tavrel::ReadTrackFile(args[0], &error)) return tavrel::Fail(error);
  std::printf("file: %s\n", args[0].c_str());
  std::printf("tracks: %d\n", GetTrackCount_TVTK());
  for (int32_t t = 0; t < GetTrackCount_TVTK(); ++t) PrintTrack(t);
  PrintWaypoints();
  PrintExtent();
  return 0;
}

}  // namespace

TAVREL_COMMAND(info, "info",
               "info FILE            tracks, points, segments, times, distances, take-off, "
               "landing, airtime, waypoints, extent (.tvk .igc .pot)",
               Info);
