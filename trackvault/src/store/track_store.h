// The process-wide collection of tracks, waypoints and routes. The track,
// segment, time and waypoint exports of the library are thin calls of the
// operation of the same name without the _TVTK mark, except that
// GetTrackDistance_TVTK and GetElapsedTime_TVTK call TrackDistance and
// ElapsedTime, the string getters call operations that fill a caller's
// buffer, and GetWaypointRadius_TVTK, GetWaypointDst_TVTK,
// GetWaypointSmbl_TVTK and GetWaypointDspl_TVTK read the record GetWaypoint
// gives. The file exports call the file formats (nativefile/, pot/, igc/,
// kml/) and the flight span and extent exports call span/; those use the
// operations below directly.
//
// Results follow the exports: 1 success, 0 failure (failure changes nothing),
// counts and indices with -1 for "none". Indices are 0-based, segments
// 1-based. Operations never throw: a failed allocation is a failure result.
#ifndef TRACKVAULT_STORE_TRACK_STORE_H
#define TRACKVAULT_STORE_TRACK_STORE_H

#include <cstdint>
#include <memory>
#include <vector>

#include "store/track_records.h"
#include "store/track_time.h"

namespace tv {

// The counts of what the store holds and its timezone offset, taken before
// a reader appends, so that a read that fails half way can be undone.
struct StoreMark {
  int32_t tracks, waypoints, routes, timezoneOffset;
};

class TrackStore {
 public:
  TrackStore();  // empty; timezone offset from the platform's zone
  ~TrackStore();
  TrackStore(const TrackStore&) = delete;
  TrackStore& operator=(const TrackStore&) = delete;

  StoreMark Mark() const;
  // Drops the tracks, waypoints and routes appended since the mark and puts
  // its timezone offset back; never allocates.
  void RollBack(const StoreMark& mark) noexcept;

  // ---- Tracks ----
  int32_t GetTrackCount() const { return static_cast<int32_t>(tracks_.size()); }
  int32_t AddTrack(int32_t n);  // appends n empty tracks; n < 0 fails
  void DeleteTrackAll();
  int32_t DeleteTrack(int32_t i);
  // Replaces the track's points by n zeroed points (n >= 1), segment count 1.
  int32_t AllocateTrackDataBuffer(int32_t i, int32_t n);
  // As AllocateTrackDataBuffer, but the n points are left unset for a reader
  // that fills every byte of them at once; returns them, null on failure.
  TrackData* AllocateTrackDataToFill(int32_t i, int32_t n);
  // Keeps the first n points (1 to the count) of a track just filled, for a
  // reader that allocated room for more points than its file held. The rest
  // of the array stays allocated until the points are replaced.
  int32_t TrimTrackData(int32_t i, int32_t n);
  int32_t SetTrackName(int32_t i, const char* name);
  // Fills buffer[size] by the getter rule; returns the stored name or null.
  const char* GetTrackName(int32_t i, char* buffer, int32_t size) const;
  int32_t GetTrackDataCount(int32_t i) const;
  int32_t GetTrackSegmentCount(int32_t i) const;
  int32_t SetTrackSegmentCount(int32_t i, int32_t n);
  int32_t SetTrackPosition(int32_t i, int32_t p, int16_t segment, double lat, double lon,
                           double alt);
  // Returns the point's segment number, 0 for an invalid track or point.
  int32_t GetTrackPosition(int32_t i, int32_t p, double* lat, double* lon, double* alt) const;
  int32_t SetTrackUnixUTC(int32_t i, int32_t p, int32_t t);
  int32_t GetTrackUnixUTC(int32_t i, int32_t p) const;  // kGarminEpochUnix on failure
  int32_t SetTrackGarminUTC(int32_t i, int32_t p, uint32_t t);
  uint32_t GetTrackGarminUTC(int32_t i, int32_t p) const;  // kGarminEpochUnix on failure

  // Direct access for the file formats: the track record with its points
  // (null for an invalid index), with distances and directions brought up to
  // date first. Valid until the track array changes.
  Track* GetTrack(int32_t i);
  const Track* GetTrack(int32_t i) const;

  // ---- Segments ----
  int32_t GetTrackSegment(int32_t i, int32_t s, int32_t* first, int32_t* last) const;
  int32_t GetTrackSegmentDataCount(int32_t i, int32_t s) const;
  int32_t MergeTrackSegment(int32_t i, int32_t s);
  int32_t DeleteTrackSegment(int32_t i, int32_t s);
  int32_t ConvertTrackDno_to_SegmentDno(int32_t i, int32_t p, int32_t* segment,
                                        int32_t* index) const;
  int32_t ConvertSegmentDno_to_TrackDno(int32_t i, int32_t s, int32_t k, int32_t* p) const;

  // ---- Time and statistics ----
  int32_t GetTimezoneOffset() const { return timezoneOffset_; }
  int32_t SetTimezoneOffset(int32_t seconds) { return timezoneOffset_ = seconds; }
  int32_t UpdateDistance(int32_t i, double h);  // h: radius reduction, metres
  // Marks the distances and directions of track i as out of date: they are
  // recomputed as UpdateDistance(i, 0.0) does the first time anything reads
  // or moves the track's points. The native file loader defers its pass over
  // every track of the store this way.
  void MarkDistancesStale(int32_t i);
  double TrackDistance(int32_t i, int32_t from, int32_t to) const;  // metres; -1.0 failure
  int16_t GetTrackDirection(int32_t i, int32_t p) const;            // degrees; 0 failure
  int32_t ElapsedTime(int32_t i, int32_t from, int32_t to) const;   // seconds; -1 failure
  int32_t GetTrackDataPtr_by_time(int32_t i, int32_t t);            // point index; -1 failure

  // ---- Waypoints ----
  int32_t GetWaypointCount() const { return waypointCount_; }
  void DeleteWaypointAll();
  void DeleteWaypoint(int32_t i);
  int32_t AddWaypointBuffer(int32_t n);  // old count; 0 on failure
  int32_t AllocateWaypointBuffer(int32_t n);
  int32_t SetWaypointData(int32_t i, const char* id, const char* comment, double lat, double lon,
                          double alt, uint16_t radius, float dst, uint16_t symbol,
                          uint16_t display);
  const char* GetWaypointID(int32_t i, char* buffer, int32_t size) const;
  const char* GetWaypointComment(int32_t i, char* buffer, int32_t size) const;
  int32_t GetWaypointPosition(int32_t i, double* lat, double* lon, double* alt) const;
  const Waypoint* GetWaypoint(int32_t i) const;  // null for an invalid index
  const Waypoint* GetWaypoints() const { return waypoints_.get(); }

  // ---- Routes ----
  int32_t GetRouteCount() const { return static_cast<int32_t>(routes_.size()); }
  void DeleteRouteAll();
  int32_t AddRoute();  // appends an empty route; the new route count, 0 on failure
  int32_t SetRouteName(int32_t r, const char* name);
  // Appends n ready-made records (MakeRouteData) to a route in one step.
  int32_t AppendRouteData(int32_t r, const RouteData* records, int32_t n);
  const Route* GetRoute(int32_t r) const;  // null for an invalid index

 private:
  bool ValidTrack(int32_t i) const { return i >= 0 && i < GetTrackCount(); }
  bool ValidPoint(int32_t i, int32_t p) const;
  bool ValidSegment(int32_t i, int32_t s) const;
  bool ValidWaypoint(int32_t i) const { return waypoints_ && i >= 0 && i < waypointCount_; }
  bool ValidRoute(int32_t r) const { return r >= 0 && r < GetRouteCount(); }
  // Recomputes the distances of a track marked stale (h = 0.0) and clears
  // the mark; const because the result is what an earlier eager pass would
  // have stored.
  void RefreshDistances(int32_t i) const;

  std::vector<Track> tracks_;
  std::unique_ptr<Waypoint[]> waypoints_;
  int32_t waypointCount_ = 0;
  std::vector<Route> routes_;
  int32_t timezoneOffset_ = 0;  // seconds; added to local time gives UTC
  std::vector<TrackTimeHint> hints_;
  // One entry per track, as hints_: 1 while its distances are stale.
  mutable std::vector<uint8_t> staleDistances_;
};

// A route point as the readers make it: zeroed, texts by the text-field rule
// (null leaves them empty), radius 0.
RouteData MakeRouteData(const char* id, const char* comment, double lat, double lon, double alt,
                        float dst, uint16_t symbol, uint16_t display);

// The store of the process, built when the library is loaded.
TrackStore& TheStore();

// Text fields: the setter clears the field and copies at most size - 2 bytes
// of text; the getter clears buffer[size] and copies at most size - 2 bytes.
void SetTextField(char* field, int32_t fieldSize, const char* text);
void GetTextField(const char* field, int32_t fieldSize, char* buffer, int32_t size);

// Puts the store back to how it was at construction when it goes out of
// scope before Keep: a reader that fails half way, memory running out
// included, leaves the store as it was.
class UndoUnlessKept {
 public:
  explicit UndoUnlessKept(TrackStore& store) : store_(store), mark_(store.Mark()) {}
  ~UndoUnlessKept() {
    if (!kept_) store_.RollBack(mark_);
  }
  UndoUnlessKept(const UndoUnlessKept&) = delete;
  UndoUnlessKept& operator=(const UndoUnlessKept&) = delete;
  void Keep() { kept_ = true; }

 private:
  TrackStore& store_;
  StoreMark mark_;
  bool kept_ = false;
};

}  // namespace tv

#endif
