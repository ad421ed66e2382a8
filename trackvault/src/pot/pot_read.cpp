// Reading a POT file into the store. The records of the requested kind are
// gathered first and put into the store in one step each, so the file's size
// bounds every allocation and a long route costs no copy per point.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

#include "pot/pot_file.h"
#include "pot/pot_line.h"
#include "store/segment_ranges.h"
#include "tvtext/if_txt_file.h"

namespace tv {
namespace {

constexpr uint16_t kLineFeed = 10;
constexpr int32_t kLineBufferSize = 1024;  // longer lines end the reading
// Addresses no record carries before the first track or route point.
constexpr int32_t kNoTrackAddress = -99999;
constexpr int32_t kNoRouteAddress = -999999;

// Reads every line of the open file and hands the records of `kind` to take.
template <typename Take>
void ForEachRecord(IFTxtFile& file, int32_t kind, Take take) {
  char line[kLineBufferSize];
  PotRecord rec;
  PotDateCache dates;
  int32_t len;
  while ((len = file.ReadLine(line, kLineBufferSize)) >= 0) {
    ParsePotLine(std::string_view(line, static_cast<size_t>(len)), rec, &dates);
    if (rec.kind == kind) take(rec);
  }
}

// Most track points a file of `bytes` bytes and `lines` line feeds can hold:
// a point needs a line of at least 10 bytes and its line end.
size_t TrackPointBound(const char* path, int32_t lines) {
  std::error_code ec;
  const uintmax_t bytes = std::filesystem::file_size(path, ec);
  const uintmax_t byBytes = ec ? 0 : (bytes + 1) / 11;
  return static_cast<size_t>(std::min<uintmax_t>(byBytes, static_cast<uintmax_t>(lines) + 1));
}

// Points filled from the file, in an array of the bound's size (the file's
// line count, as the store's reader always sized it), shrunk when the file
// held far fewer points than lines.
struct PotPoints {
  std::unique_ptr<TrackData[]> data;
  size_t count = 0;
  size_t capacity = 0;
};

void ShrinkIfSparse(PotPoints& pts) {
  if (pts.count == 0 || pts.count >= pts.capacity / 2) return;
  std::unique_ptr<TrackData[]> exact(new (std::nothrow) TrackData[pts.count]);
  if (!exact) return;
  std::memcpy(exact.get(), pts.data.get(), pts.count * sizeof(TrackData));
  pts.data = std::move(exact);
  pts.capacity = pts.count;
}

void ReadTrack(TrackStore& store, IFTxtFile& file, size_t bound) {
  PotPoints pts;
  pts.data.reset(new TrackData[bound]);
  pts.capacity = bound;
  int32_t previous = kNoTrackAddress;
  int16_t segment = 0;
  ForEachRecord(file, TVTK_KIND_TRACKS, [&](const PotRecord& rec) {
    if (pts.count == pts.capacity) return;  // cannot happen: the bound holds
    if (rec.address != previous) {
      previous = rec.address;
      // Address changes past the highest segment number stay in it rather
      // than wrapping to negative numbers.
      if (segment < kMaxPointSegment) ++segment;
    }
    TrackData& d = pts.data[pts.count++];
    d = TrackData{};
    d.latitude = rec.latitude;
    d.longitude = rec.longitude;
    d.altitude = static_cast<float>(rec.altitude);
    d.time = UnixToGarmin(rec.time);
    d.segment = segment;
  });
  if (pts.count == 0) return;
  ShrinkIfSparse(pts);
  if (!store.AddTrack(1)) throw std::bad_alloc();
  const int32_t t = store.GetTrackCount() - 1;
  store.SetTrackName(t, "POT TRACK");
  Track* track = store.GetTrack(t);
  track->points = std::move(pts.data);
  track->pointCount = static_cast<int32_t>(pts.count);
  track->segmentCount = segment;
  store.UpdateDistance(t, 0.0);
}

struct PotWaypoint {
  PotText text;
  double latitude, longitude, altitude;
  uint16_t radius;
};

void ReadWaypoints(TrackStore& store, IFTxtFile& file) {
  std::vector<PotWaypoint> found;
  ForEachRecord(file, TVTK_KIND_WAYPOINTS, [&](const PotRecord& rec) {
    found.push_back({SplitPotText(rec.text), rec.latitude, rec.longitude, rec.altitude,
                     static_cast<uint16_t>(rec.radius)});
  });
  if (!store.AllocateWaypointBuffer(static_cast<int32_t>(found.size()))) throw std::bad_alloc();
  for (size_t i = 0; i < found.size(); ++i) {
    const PotWaypoint& w = found[i];
    store.SetWaypointData(static_cast<int32_t>(i), w.text.id, w.text.comment, w.latitude,
                          w.longitude, w.altitude, w.radius, 0.0f, 0, 0);
  }
}

RouteData MakeRoutePoint(const PotRecord& rec) {
  const PotText text = SplitPotText(rec.text);
  return MakeRouteData(text.id, text.comment, rec.latitude, rec.longitude, rec.altitude, 0.0f, 0,
                       0);
}

// Appends one route named "ROUTE-%02d" after the new route count.
void AddPotRoute(TrackStore& store, const std::vector<RouteData>& points) {
  const int32_t count = store.AddRoute();
  if (count < 1) throw std::bad_alloc();
  char name[32];
  std::snprintf(name, sizeof name, "ROUTE-%02d", count);
  store.SetRouteName(count - 1, name);
  if (!store.AppendRouteData(count - 1, points.data(), static_cast<int32_t>(points.size())))
    throw std::bad_alloc();
}

void ReadRoutes(TrackStore& store, IFTxtFile& file) {
  std::vector<RouteData> points;
  int32_t previous = kNoRouteAddress;
  bool open = false;
  ForEachRecord(file, TVTK_KIND_ROUTES, [&](const PotRecord& rec) {
    if (rec.address != previous) {
      if (open) AddPotRoute(store, points);
      previous = rec.address;
      points.clear();
      open = true;
    }
    points.push_back(MakeRoutePoint(rec));
  });
  if (open) AddPotRoute(store, points);
}

}  // namespace

int32_t ReadPotFile(TrackStore& store, const char* path, int32_t kind) {
  IFTxtFile file(kLineFeed);
  if (!file.Open(path)) return 0;
  const int32_t lines = file.GetLineCount();
  if (lines == 0) return 0;
  // Memory running out half way (std::bad_alloc goes on) leaves the store
  // as it was: routes already added go again.
  UndoUnlessKept undo(store);
  if (kind == TVTK_KIND_TRACKS) ReadTrack(store, file, TrackPointBound(path, lines));
  if (kind == TVTK_KIND_WAYPOINTS) ReadWaypoints(store, file);
  if (kind == TVTK_KIND_ROUTES) ReadRoutes(store, file);
  undo.Keep();
  file.Close();
  return 1;
}

}  // namespace tv
