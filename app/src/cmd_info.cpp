// tavrel info FILE: what a track file holds, read through Trackvault, as text
// or (--json) as one JSON object on one line.
#include <time.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "command.h"
#include "host/files/store_time.h"
#include "host/files/trackfiles.h"
#include "host/text/json_text.h"
#include "host/text/report_text.h"
#include "trackvault/trackvault.h"

namespace {

using tavrel::JsonNumber;
using tavrel::JsonString;
using tavrel::JsonUtc;

constexpr const char* kSynopsis =
    "info FILE [--json]   tracks, points, segments, times, distances, take-off, landing, "
    "airtime, waypoints, extent (.tvk .igc .pot .gpx)";

// Take-off, landing and airtime of a segment (the whole segment when no
// flight is found in it).
struct SegmentInfo {
  // The segment number as passed to the track calls, counting from 1.
  int32_t number = 0;
  // Whether FlightSpanOf found a span. When false, every later field keeps its default.
  bool has_points = false;
  int32_t from = -1, to = -1;          // point indices of take-off and landing
  int32_t from_time = 0, to_time = 0;  // Unix UTC seconds
  int32_t airtime = 0;                 // seconds
};

struct TrackInfo {
  // The track's position in the store, counting from 0.
  int32_t index = 0;
  std::string name;
  int32_t points = 0;
  int32_t start = 0, end = 0;  // Unix UTC seconds, when there are points
  bool timed = false;          // its points carry times (a GPX file's may not)
  int32_t elapsed = 0;         // seconds
  double distance = 0.0;       // metres along the track
  std::vector<SegmentInfo> segments;
};

struct WaypointInfo {
  std::string id;
  double lat, lon, alt;  // degrees, degrees, metres
};

// Everything the report shows, gathered first so that the text and JSON outputs come from the same
// data.
struct FileInfo {
  std::vector<TrackInfo> tracks;
  std::vector<WaypointInfo> waypoints;
  double west = 0, north = 0, east = 0, south = 0;  // degrees
  double alt_max = 0, alt_min = 0;                  // metres
};

// t is the track counting from 0, and s the segment counting from 1.
SegmentInfo ReadSegment(int32_t t, int32_t s) {
  SegmentInfo info;
  info.number = s;
  tavrel::FlightSpan span{};
  // When no span is found, the segment is reported without points and no times are read.
  info.has_points = tavrel::FlightSpanOf(t, s, &span);
  if (!info.has_points) return info;
  info.from = span.takeoff;
  info.to = span.landing;
  // These are the times of the take-off and landing points themselves.
  info.from_time = GetTrackUnixUTC_TVTK(t, info.from);
  info.to_time = GetTrackUnixUTC_TVTK(t, info.to);
  // Airtime is asked of the store for the whole segment, passing tavrel::kInAirSpeedKmh.
  info.airtime = GetAirtime_TVTK(t, s, tavrel::kInAirSpeedKmh);
  return info;
}

TrackInfo ReadTrack(int32_t t) {
  TrackInfo info;
  info.index = t;
  OleStr name = nullptr;
  GetTrackName_TVTK(t, &name);
  info.name = tavrel::TakeUtf8(name);
  info.points = GetTrackDataCount_TVTK(t);
  // Segments are read for every track, even one without points, numbered from 1 to the segment
  // count inclusive.
  for (int32_t s = 1; s <= GetTrackSegmentCount_TVTK(t); ++s) {
    info.segments.push_back(ReadSegment(t, s));
  }
  // A track without points stops here, leaving start, end, elapsed and distance at 0 and timed
  // false.
  if (info.points < 1) return info;
  info.start = GetTrackUnixUTC_TVTK(t, 0);
  info.end = GetTrackUnixUTC_TVTK(t, info.points - 1);
  // A track counts as timed when either end carries a time. Only when both the first and the last
  // point give kNoTime is it untimed.
  info.timed = info.start != tavrel::kNoTime || info.end != tavrel::kNoTime;
  // Elapsed time and distance both run from point 0 to the last index, points - 1.
  info.elapsed = GetElapsedTime_TVTK(t, 0, info.points - 1);
  info.distance = GetTrackDistance_TVTK(t, 0, info.points - 1);
  return info;
}

// Reads the store that ReadTrackFile loaded, so it must be called after that.
FileInfo ReadInfo() {
  FileInfo info;
  for (int32_t t = 0; t < GetTrackCount_TVTK(); ++t) info.tracks.push_back(ReadTrack(t));
  for (int32_t w = 0; w < GetWaypointCount_TVTK(); ++w) {
    OleStr id = nullptr;
    GetWaypointID_TVTK(w, &id);
    // Position fields are zeroed before the call fills them.
    WaypointInfo wp{tavrel::TakeUtf8(id), 0, 0, 0};
    GetWaypointPosition_TVTK(w, &wp.lat, &wp.lon, &wp.alt);
    info.waypoints.push_back(wp);
  }
  // One box for the whole file, in degrees, with the altitude range in metres.
  GetAutoScaleValue_TVTK(&info.west, &info.north, &info.east, &info.south, &info.alt_max,
                         &info.alt_min);
  return info;
}

void PrintText(const std::string& file, const FileInfo& info) {
  std::printf("file: %s\n", file.c_str());
  std::printf("tracks: %zu\n", info.tracks.size());
  for (const TrackInfo& t : info.tracks) {
    std::printf("track %d \"%s\": %d points, %zu segments\n", t.index, t.name.c_str(), t.points,
                t.segments.size());
    // A track without points gets only its heading line.
    if (t.points < 1) continue;
    if (t.timed) {
      std::printf("  time      %s to %s UTC, %s\n", tavrel::UtcText(t.start).c_str(),
                  tavrel::UtcText(t.end).c_str(), tavrel::DurationText(t.elapsed).c_str());
    } else {
      std::printf("  time      none: the points carry no times\n");
    }
    std::printf("  distance  %.3f km along the track\n", t.distance / 1000.0);
    for (const SegmentInfo& s : t.segments) {
      // Take-off and landing are printed only when the segment has a span and the track is timed.
      // Otherwise a short note names what is missing, and "no points" wins when both are missing.
      if (!s.has_points || !t.timed) {
        std::printf("  segment %d: %s\n", s.number, s.has_points ? "no times" : "no points");
        continue;
      }
      std::printf("  segment %d: take-off %s (point %d), landing %s (point %d), airtime %s\n",
                  s.number, tavrel::UtcText(s.from_time).c_str(), s.from,
                  tavrel::UtcText(s.to_time).c_str(), s.to,
                  tavrel::DurationText(s.airtime).c_str());
    }
  }
  std::printf("waypoints: %zu\n", info.waypoints.size());
  for (const WaypointInfo& w : info.waypoints) {
    std::printf("  %-22s %11.6f %12.6f %7.1f m\n", w.id.c_str(), w.lat, w.lon, w.alt);
  }
  std::printf("extent: west %.6f, north %.6f, east %.6f, south %.6f; altitude %.1f to %.1f m\n",
              info.west, info.north, info.east, info.south, info.alt_min, info.alt_max);
}

std::string JsonSegment(const SegmentInfo& s, bool timed) {
  std::string out = "{\"segment\": " + std::to_string(s.number);
  // Follows the same rule as the text output. Empty or untimed segments keep every key with null
  // values, so all segment objects have the same keys.
  if (!s.has_points || !timed)
    return out + ", \"takeoff\": null, \"landing\": null, \"airtime_s\": null}";
  return out + ", \"takeoff\": {\"time\": " + JsonUtc(s.from_time) +
         ", \"point\": " + std::to_string(s.from) +
         "}, \"landing\": {\"time\": " + JsonUtc(s.to_time) +
         ", \"point\": " + std::to_string(s.to) + "}, \"airtime_s\": " + std::to_string(s.airtime) +
         "}";
}

std::string JsonTrack(const TrackInfo& t) {
  std::string out = "{\"track\": " + std::to_string(t.index) + ", \"name\": " + JsonString(t.name) +
                    ", \"points\": " + std::to_string(t.points);
  // There are three cases. No points gives all nulls; points without times still give the
  // distance, which needs no times; timed points give all four values.
  if (t.points < 1) {
    out += ", \"start\": null, \"end\": null, \"elapsed_s\": null, \"distance_m\": null";
  } else if (!t.timed) {
    out += ", \"start\": null, \"end\": null, \"elapsed_s\": null, \"distance_m\": " +
           JsonNumber(t.distance);
  } else {
    out += ", \"start\": " + JsonUtc(t.start) + ", \"end\": " + JsonUtc(t.end) +
           ", \"elapsed_s\": " + std::to_string(t.elapsed) +
           ", \"distance_m\": " + JsonNumber(t.distance);
  }
  out += ", \"segments\": [";
  for (size_t i = 0; i < t.segments.size(); ++i)
    out += (i ? ", " : "") + JsonSegment(t.segments[i], t.timed);
  return out + "]}";
}

std::string JsonInfo(const std::string& file, const FileInfo& info) {
  std::string out = "{\"file\": " + JsonString(file) + ", \"tracks\": [";
  for (size_t i = 0; i < info.tracks.size(); ++i)
    out += (i ? ", " : "") + JsonTrack(info.tracks[i]);
  out += "], \"waypoints\": [";
  for (size_t i = 0; i < info.waypoints.size(); ++i) {
    const WaypointInfo& w = info.waypoints[i];
    // The comma goes before every waypoint object except the first.
    out += (i ? ", {\"id\": " : "{\"id\": ") + JsonString(w.id) +
           ", \"lat\": " + JsonNumber(w.lat) + ", \"lon\": " + JsonNumber(w.lon) +
           ", \"alt_m\": " + JsonNumber(w.alt) + "}";
  }
  out += "], \"extent\": {\"west\": " + JsonNumber(info.west) +
         ", \"north\": " + JsonNumber(info.north) + ", \"east\": " + JsonNumber(info.east) +
         ", \"south\": " + JsonNumber(info.south) + ", \"alt_min_m\": " + JsonNumber(info.alt_min) +
         ", \"alt_max_m\": " + JsonNumber(info.alt_max) + "}}\n";
  return out;
}

int Info(const tavrel::Args& given) {
  tavrel::Args args = given;
  // Taken first, so --json may come before or after FILE.
  const bool json = tavrel::TakeFlag(args, "--json");
  if (args.size() != 1) return tavrel::Fail("usage: tavrel info FILE [--json]");
  std::string error;
  // Loads the file into the store that ReadInfo then reads.
  if (!tavrel::ReadTrackFile(args[0], &error)) return tavrel::Fail(error);
  const FileInfo info = ReadInfo();
  if (json) {
    const std::string text = JsonInfo(args[0], info);
    std::fwrite(text.data(), 1, text.size(), stdout);
  } else {
    PrintText(args[0], info);
  }
  // Flushing makes a write error show up here, such as a full disk or a closed pipe, which the
  // earlier writes did not check.
  return std::fflush(stdout) == 0 ? 0 : tavrel::Fail("cannot write the output");
}

}  // namespace

TAVREL_COMMAND(info, "info", kSynopsis, Info);
