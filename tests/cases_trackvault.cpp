// Every Trackvault export under a refused allocation.
#include <string>
#include <vector>

#include "export_cases.h"
#include "trackvault/trackvault.h"

namespace tv::test {
namespace {

// Each track has 40 points, the first 12 at one spot, with times counted from kStart.
constexpr int32_t kPoints = 40, kStandingPoints = 12, kStart = 1300000000;
// The value the two time getters must return when the allocation is refused.
constexpr double kMissingTime = 631065600;

// The text of an owned string as its length (-1 for none); the string is released.
double Length(OleStr s) {
  // Null gives -1, while an empty string gives 0.
  const double n = s ? double(OleStrLen(s)) : -1.0;
  OleStrFree(s);
  return n;
}

// A file that a failed write must leave as it was.
void OldFile(const std::string& path) {
  // Written in set-up so that a refused write can be checked by finding this text unchanged.
  WriteFile(path, "old");
}
void ObserveOld(const std::string& path, Values& r) {
  // Records 1 while the file still reads "old", the failure value the Writer cases list.
  r.add(ReadFile(path) == "old");
}

void ObserveTrackCount(Values& r) {
  r.add(GetTrackCount_TVTK());
}
void ObserveWaypointCount(Values& r) {
  r.add(GetWaypointCount_TVTK());
}

using Path = std::string Fixture::*;
using FileCall = int32_t (*)(const char* path);

const char* PathOf(Path path) {
  // The member pointer picks which of the fixture's path strings the case works on.
  return (TheFixture().*path).c_str();
}

// A read appends to the store; a failed one leaves its two tracks.
ExportCase Reader(std::string name, Path input, FileCall read) {
  // The failure list {0, 2} asks for a 0 result and, through ObserveTrackCount, FillStore's two
  // tracks still in place.
  return {std::move(name),
          FillStore,
          [=](Values& r) { r.add(read(PathOf(input))); },
          {0, 2},
          ObserveTrackCount};
}

// A write replaces a file; a failed one leaves the old file.
ExportCase Writer(std::string name, Path output, FileCall write) {
  // The failure list {0, 1} asks for a 0 result and the old file still there.
  return {std::move(name),
          [=] {
            FillStore();
            OldFile(PathOf(output));
          },
          [=](Values& r) { r.add(write(PathOf(output))); },
          {0, 1},
          [=](Values& r) { ObserveOld(PathOf(output), r); }};
}

// A call whose result is its only value.
template <class Call>
ExportCase Plain(std::string name, double failure, Call call) {
  // Every Plain case here starts from FillStore, so its call reads or writes the stored tracks and
  // waypoints.
  return {std::move(name), FillStore, [call](Values& r) { r.add(call()); }, {failure}};
}

std::vector<ExportCase> FileCases() {
  return {
      Writer("Save_TVTK", &Fixture::savedNative, Save_TVTK),
      Reader("Load_TVTK", &Fixture::native, Load_TVTK),
      Reader("ReadPOTFile_TVTK", &Fixture::pot,
             [](const char* path) { return ReadPOTFile_TVTK(path, TVTK_KIND_TRACKS); }),
      Writer("WritePOTFile_TVTK", &Fixture::writtenPot,
             [](const char* path) {
               return WritePOTFile_TVTK(path, TVTK_KIND_TRACKS, "WGS 84", "WGS 84", 0, 0, 0, 0, 0);
             }),
      {"ReadPOTFile_TVTK",
       [] {
         FillStore();
         // Adds two waypoints to FillStore's three, so the store holds more than the file brings.
         AddWaypointBuffer_TVTK(2);
       },
       [](Values& r) {
         r.add(ReadPOTFile_TVTK(PathOf(&Fixture::potWaypoints), TVTK_KIND_WAYPOINTS));
       },
       {0, 5},  // a failed read keeps the five waypoints; a good one has the file's three
       ObserveWaypointCount,
       nullptr,
       "waypoints"},
      Reader("ReadIGCFile_TVTK", &Fixture::igc,
             [](const char* path) { return ReadIGCFile_TVTK(path, TVTK_KIND_TRACKS); }),
      Writer("WriteIGCFile_TVTK", &Fixture::writtenIgc,
             [](const char* path) {
               return WriteIGCFile_TVTK(path, TVTK_KIND_TRACKS, "GL1", "WGS84");
             }),
      Writer("WriteKMLFile_TVTK", &Fixture::writtenKml,
             [](const char* path) { return WriteKMLFile_TVTK(path, TVTK_KIND_TRACKS); }),
  };
}

std::vector<ExportCase> TrackCases() {
  // Every case starts from FillStore, so the counts in the failure lists are its counts: two
  // tracks of 40 points each.
  return {
      {"GetAutoScaleValue_TVTK",
       FillStore,
       [](Values& r) {
         double v[6] = {};
         // The six outputs are recorded in the order they are passed.
         GetAutoScaleValue_TVTK(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
         for (double x : v) r.add(x);
       },
       {}},
      Plain("GetTimezoneOffset_TVTK", 0, [] { return GetTimezoneOffset_TVTK(); }),
      Plain("SetTimezoneOffset_TVTK", 0, [] { return SetTimezoneOffset_TVTK(3600); }),
      {"GetTrackName_TVTK",
       FillStore,
       [](Values& r) {
         OleStr name = nullptr;
         // Track 1 is the one FillStore names "Second flight".
         GetTrackName_TVTK(1, &name);
         r.add(Length(name));
       },
       {0}},
      {"DeleteTrackAll_TVTK",
       FillStore,
       [](Values&) { DeleteTrackAll_TVTK(); },
       {},
       ObserveTrackCount},
      {"AllocateTrackDataBuffer_TVTK",
       FillStore,
       [](Values& r) { r.add(AllocateTrackDataBuffer_TVTK(1, 100)); },
       {0, kPoints},
       [](Values& r) { r.add(GetTrackDataCount_TVTK(1)); }},
      {"AddTrack_TVTK",
       FillStore,
       [](Values& r) { r.add(AddTrack_TVTK(2)); },
       {0, 2},
       ObserveTrackCount},
      {"DeleteTrack_TVTK",
       FillStore,
       [](Values& r) { r.add(DeleteTrack_TVTK(0)); },
       {0, 2},
       ObserveTrackCount},
      {"MergeTrackSegment_TVTK",
       FillStore,
       [](Values& r) { r.add(MergeTrackSegment_TVTK(0, 1)); },
       {0, 2},
       [](Values& r) { r.add(GetTrackSegmentCount_TVTK(0)); }},
      {"DeleteTrackSegment_TVTK",
       FillStore,
       [](Values& r) { r.add(DeleteTrackSegment_TVTK(0, 1)); },
       {0, kPoints},
       [](Values& r) { r.add(GetTrackDataCount_TVTK(0)); }},
      Plain("UpdateDistance_TVTK", 0, [] { return UpdateDistance_TVTK(0, 0.0); }),
      Plain("SetTrackName_TVTK", 0, [] { return SetTrackName_TVTK(0, "Renamed"); }),
      Plain("GetTrackCount_TVTK", 0, [] { return GetTrackCount_TVTK(); }),
      Plain("GetTrackDataCount_TVTK", 0, [] { return GetTrackDataCount_TVTK(0); }),
      Plain("GetTrackSegmentCount_TVTK", 0, [] { return GetTrackSegmentCount_TVTK(0); }),
      Plain("GetTrackSegmentDataCount_TVTK", 0, [] { return GetTrackSegmentDataCount_TVTK(0, 2); }),
      {"GetTrackSegment_TVTK",
       FillStore,
       [](Values& r) {
         int32_t first = 0, last = 0;
         // FillStore passes 2 as the third position argument from point 20 on, and 1 before it.
         r.add(GetTrackSegment_TVTK(0, 2, &first, &last));
         r.add(first);
         r.add(last);
       },
       {0}},
      Plain("SetTrackPosition_TVTK", 0,
            [] { return SetTrackPosition_TVTK(0, 3, 1, 46.5, 10.5, 900.0); }),
      {"GetTrackPosition_TVTK",
       FillStore,
       [](Values& r) {
         double lat = 0, lon = 0, alt = 0;
         // Point 30 of track 0 was set by FillStore with moved = 30 - 12 = 18: latitude 47.036,
         // longitude 11.054, altitude 1018.
         r.add(GetTrackPosition_TVTK(0, 30, &lat, &lon, &alt));
         r.add(lat);
         r.add(lon);
         r.add(alt);
       },
       {0}},
      Plain("SetTrackUnixUTC_TVTK", 0, [] { return SetTrackUnixUTC_TVTK(0, 3, kStart + 25); }),
      Plain("GetTrackUnixUTC_TVTK", kMissingTime, [] { return GetTrackUnixUTC_TVTK(0, 3); }),
      Plain("SetTrackGarminUTC_TVTK", 0, [] { return SetTrackGarminUTC_TVTK(0, 3, 700000000u); }),
      Plain("GetTrackGarminUTC_TVTK", kMissingTime, [] { return GetTrackGarminUTC_TVTK(0, 3); }),
      Plain("GetTrackDistance_TVTK", -1.0, [] { return GetTrackDistance_TVTK(0, 0, 30); }),
      Plain("GetTrackDirection_TVTK", 0, [] { return GetTrackDirection_TVTK(1, 20); }),
      Plain("GetElapsedTime_TVTK", -1, [] { return GetElapsedTime_TVTK(0, 2, 30); }),
      {"GetInAirFromTo_TVTK",
       FillStore,
       [](Values& r) {
         int32_t from = 0, to = 0;
         r.add(GetInAirFromTo_TVTK(0, 1, 0.0, &from, &to));
         r.add(from);
         r.add(to);
       },
       {0}},
      Plain("GetAirtime_TVTK", 0, [] { return GetAirtime_TVTK(0, 1, 0.0); }),
      Plain("GetTrackDataPtr_by_time_TVTK", -1,
            [] { return GetTrackDataPtr_by_time_TVTK(0, kStart + 155); }),
      {"RemoveStoppingData_TVTK",
       FillStore,
       [](Values& r) { r.add(RemoveStoppingData_TVTK(0)); },
       {0, kPoints},
       [](Values& r) { r.add(GetTrackDataCount_TVTK(0)); }},
      {"ConvertTrackDno_to_SegmentDno_TVTK",
       FillStore,
       [](Values& r) {
         int32_t segment = 0, index = 0;
         // Point 25 lies in the half of track 0 that FillStore set with 2 as the third position
         // argument.
         r.add(ConvertTrackDno_to_SegmentDno_TVTK(0, 25, &segment, &index));
         r.add(segment);
         r.add(index);
       },
       {0}},
      {"ConvertSegmentDno_to_TrackDno_TVTK",
       FillStore,
       [](Values& r) {
         int32_t point = 0;
         r.add(ConvertSegmentDno_to_TrackDno_TVTK(0, 2, 3, &point));
         r.add(point);
       },
       {0}},
  };
}

std::vector<ExportCase> WaypointCases() {
  // Each case starts from FillStore's three waypoints, so a refused DeleteWaypoint must leave the
  // count at 3.
  return {
      {"DeleteWaypointAll_TVTK",
       FillStore,
       [](Values&) { DeleteWaypointAll_TVTK(); },
       {},
       ObserveWaypointCount},
      {"DeleteWaypoint_TVTK",
       FillStore,
       [](Values&) { DeleteWaypoint_TVTK(1); },
       {3},
       ObserveWaypointCount},
      {"AddWaypointBuffer_TVTK",
       FillStore,
       [](Values& r) { r.add(AddWaypointBuffer_TVTK(2)); },
       {0, 3},
       ObserveWaypointCount},
      Plain("GetWaypointCount_TVTK", 0, [] { return GetWaypointCount_TVTK(); }),
      Plain("SetWaypointData_TVTK", 0,
            [] {
              return SetWaypointData_TVTK(1, "NEWID", "A new comment", 47.1, 11.1, 800.0, 400, 2.5f,
                                          7, 1);
            }),
      {"GetWaypointID_TVTK",
       FillStore,
       [](Values& r) {
         OleStr id = nullptr;
         // FillStore gave every waypoint the id "WP", so a read that succeeds records 2.
         GetWaypointID_TVTK(2, &id);
         r.add(Length(id));
       },
       {0}},
      {"GetWaypointComment_TVTK",
       FillStore,
       [](Values& r) {
         OleStr comment = nullptr;
         GetWaypointComment_TVTK(2, &comment);
         r.add(Length(comment));
       },
       {0}},
      {"GetWaypointPosition_TVTK",
       FillStore,
       [](Values& r) {
         double lat = 0, lon = 0, alt = 0;
         r.add(GetWaypointPosition_TVTK(2, &lat, &lon, &alt));
         r.add(lat);
         r.add(lon);
         r.add(alt);
       },
       {0}},
      Plain("GetWaypointRadius_TVTK", 0, [] { return GetWaypointRadius_TVTK(2); }),
      Plain("GetWaypointDst_TVTK", 0, [] { return GetWaypointDst_TVTK(2); }),
      Plain("GetWaypointSmbl_TVTK", 0, [] { return GetWaypointSmbl_TVTK(2); }),
      Plain("GetWaypointDspl_TVTK", 0, [] { return GetWaypointDspl_TVTK(2); }),
  };
}

}  // namespace

// Clears both lists and the timezone offset first, so every case starts from the same store
// whatever the case before it left.
void FillStore() {
  DeleteTrackAll_TVTK();
  DeleteWaypointAll_TVTK();
  SetTimezoneOffset_TVTK(0);
  AddTrack_TVTK(2);
  for (int32_t t = 0; t < 2; ++t) {
    AllocateTrackDataBuffer_TVTK(t, kPoints);
    for (int32_t p = 0; p < kPoints; ++p) {
      // The first 12 points stay at the start; from point 12 on the position grows with p - 12, so
      // point 20 has moved 8 steps.
      const int32_t moved = p < kStandingPoints ? 0 : p - kStandingPoints;
      // Longitude is offset by the track number so the two tracks do not overlap; the third
      // argument is 1 for points 0 to 19 and 2 for points 20 to 39.
      SetTrackPosition_TVTK(t, p, int16_t(p < kPoints / 2 ? 1 : 2), 47.0 + moved * 0.002,
                            11.0 + t + moved * 0.003, 1000.0 + moved);
      // Points lie 10 s apart, so point 3 is at kStart + 30 and kStart + 155 falls between points
      // 15 and 16.
      SetTrackUnixUTC_TVTK(t, p, kStart + 10 * p);
    }
    SetTrackName_TVTK(t, t == 0 ? "First flight" : "Second flight");
    // Run after every position of the track is set.
    UpdateDistance_TVTK(t, 0.0);
  }
  // Three waypoints, all with the id "WP", at latitudes 47, 48 and 49.
  AddWaypointBuffer_TVTK(3);
  for (int32_t w = 0; w < 3; ++w)
    SetWaypointData_TVTK(w, "WP", "Turnpoint comment", 47.0 + w, 11.0, 500.0, 1000, 1.5f, 3, 2);
}

std::vector<ExportCase> TrackvaultCases() {
  // File cases come first, then track cases, then waypoint cases.
  std::vector<ExportCase> cases = FileCases();
  std::vector<ExportCase> tracks = TrackCases(), waypoints = WaypointCases();
  cases.insert(cases.end(), tracks.begin(), tracks.end());
  cases.insert(cases.end(), waypoints.begin(), waypoints.end());
  return cases;
}

}  // namespace tv::test
