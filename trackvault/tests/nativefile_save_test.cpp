// Saving the store: the byte layout of version 8, the round trip, and saves
// that fail without harming the file they were to replace.
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "nativefile/native_file.h"
#include "nativefile_bytes.h"
#include "store_fixture.h"
#include "tv/testsupport.h"

namespace {

using tv::test::ReadFile;
using tv::test::TempDir;

template <typename T>
T At(const std::string& s, size_t offset) {
  T v;
  std::memcpy(&v, s.data() + offset, sizeof v);
  return v;
}

class SaveTest : public StoreTest {};

TEST_F(SaveTest, EmptyStoreIs120BytesWithThreeCounts) {
  TempDir dir;
  SetTimezoneOffset_TVTK(-32400);
  ASSERT_EQ(Save_TVTK(dir.file("e.tvk").c_str()), 1);
  // The three section offsets 108, 112 and 116 point at the three zero counts that follow the
  // 108-byte header, so the file ends at 108 + 3 * 4 = 120 bytes.
  const std::string expected = Header(8, 108, 112, 116, -32400).put(0).put(0).put(0).b;
  EXPECT_EQ(ReadFile(dir.file("e.tvk")), expected);
}

TEST_F(SaveTest, OneTrackAndTwoWaypointsGiveTheSectionOffsets) {
  TempDir dir;
  SetTimezoneOffset_TVTK(0);
  // The list gives each point's segment: five points in segment 1 and five in segment 2. This
  // makes 10 points and a segment count of 2 in the track header.
  const int32_t t = MakeTrack({1, 1, 1, 1, 1, 2, 2, 2, 2, 2});
  SetTrackName_TVTK(t, "Flight");
  UpdateDistance_TVTK(t, 0.0);
  AddWaypointBuffer_TVTK(2);
  SetWaypointData_TVTK(1, "WP2", "second", 46.5, 7.25, 1500, 400, 2.5f, 7, 3);
  ASSERT_EQ(Save_TVTK(dir.file("a.tvk").c_str()), 1);
  const std::string f = ReadFile(dir.file("a.tvk"));
  // 108 header + 36 track header + 10 * 44 point bytes = 584, where the waypoint count starts.
  // Then 4 + 2 * 120 waypoint bytes reach 828, where the route count starts, and its 4 bytes end
  // the file at 832.
  ASSERT_EQ(f.size(), 832u);
  EXPECT_EQ(f.substr(0, 108), Header(8, 108, 584, 828, 0).b);
  Bytes trackHeader;
  // The 36-byte track header is the track count, the 24-byte name, the point count and the segment
  // count.
  trackHeader.put(1).text("Flight", 24).put(10).put(2);
  EXPECT_EQ(f.substr(108, 36), trackHeader.b);
  // Point 5 of the track, field by field at its offsets.
  const size_t p5 = 144 + 5 * 44;
  EXPECT_EQ(At<double>(f, p5), 0.05);
  EXPECT_EQ(At<double>(f, p5 + 8), 0.05);
  // The stored time is the Unix time minus 631065600, kept as an unsigned 32-bit value.
  EXPECT_EQ(At<uint32_t>(f, p5 + 16), uint32_t(700000050 - 631065600));
  // Point 5 is the first entry of segment 2 in the list given to MakeTrack.
  EXPECT_EQ(At<int16_t>(f, p5 + 20), 2);
  EXPECT_EQ(At<int16_t>(f, p5 + 22), 44);
  EXPECT_EQ(At<float>(f, p5 + 24), 105.0f);
  EXPECT_GT(At<double>(f, p5 + 28), 0.0);
  EXPECT_EQ(At<int32_t>(f, 584), 2);
  Bytes wp;
  wp.put(46.5).put(7.25).put(1500.0f).put(uint16_t{400}).zeros(2).put(2.5f);
  wp.put(uint16_t{7}).put(uint16_t{3}).text("WP2", 24).text("second", 64);
  // Waypoint 1 starts one 120-byte record after the count at 584, so at 588 + 120. The record
  // holds two doubles, a float, a 16-bit value, 2 zero bytes, a float, two 16-bit values, a
  // 24-byte identifier and a 64-byte comment.
  EXPECT_EQ(f.substr(588 + 120, 120), wp.b);
  EXPECT_EQ(At<int32_t>(f, 828), 0);
}

// Fills the store with two tracks, three waypoints and two routes.
void FillStore() {
  SetTimezoneOffset_TVTK(-7200);
  const int32_t a = StoreTest::MakeTrack({1, 1, 2, 2, 2, 3});
  SetTrackName_TVTK(a, "Morning");
  UpdateDistance_TVTK(a, 0.0);
  const int32_t b = StoreTest::MakeTrack({1, 1, 1}, 800000000);
  // The name has 23 characters, so with its terminator it fills all 24 bytes of the name field.
  SetTrackName_TVTK(b, "Evening flight long nam");
  UpdateDistance_TVTK(b, 0.0);
  AddWaypointBuffer_TVTK(3);
  for (int32_t w = 0; w < 3; ++w) {
    const std::string id = "W" + std::to_string(w);
    // Waypoint w gets values that differ by w. For example, w = 2 gives latitude 47, longitude
    // 4.5, altitude 902 and radius 200.
    SetWaypointData_TVTK(w, id.c_str(), ("comment " + id).c_str(), 45 + w, 6.5 - w, 900 + w,
                         uint16_t(100 * w), 1.5f * w, uint16_t(w + 1), uint16_t(w + 2));
  }
  auto& store = tv::TheStore();
  for (int32_t r = 0; r < 2; ++r) {
    store.AddRoute();
    store.SetRouteName(r, ("Route " + std::to_string(r)).c_str());
    // Route r gets 2 + r points, so route 0 has two points and route 1 has three.
    for (int32_t k = 0; k < 2 + r; ++k) {
      StoreTest::AddRoutePoint(r, ("P" + std::to_string(k)).c_str(), "turnpoint", 44.0 + k, 5.0 + k,
                               1000 + k, 0.5f, 4, 5);
    }
  }
}

// A copy of every record of the store.
struct Snapshot {
  std::vector<std::string> tracks, routes;
  std::string waypoints;
  int32_t timezone;
};

Snapshot Capture() {
  const auto& s = tv::TheStore();
  Snapshot snap;
  for (int32_t t = 0; t < s.GetTrackCount(); ++t) {
    const tv::Track* tr = s.GetTrack(t);
    // The whole name array is copied, not just up to its terminator, so the bytes after the
    // terminator must also survive the round trip.
    std::string rec(tr->name, sizeof tr->name);
    rec += std::to_string(tr->pointCount) + "/" + std::to_string(tr->segmentCount) + ":";
    rec.append(reinterpret_cast<const char*>(tr->points.get()),
               sizeof(tv::TrackData) * tr->pointCount);
    snap.tracks.push_back(rec);
  }
  snap.waypoints.assign(reinterpret_cast<const char*>(s.GetWaypoints()),
                        sizeof(tv::Waypoint) * s.GetWaypointCount());
  for (int32_t r = 0; r < s.GetRouteCount(); ++r) {
    const tv::Route* ro = s.GetRoute(r);
    std::string rec(ro->name, sizeof ro->name);
    rec.append(reinterpret_cast<const char*>(ro->points.get()),
               sizeof(tv::RouteData) * ro->pointCount);
    snap.routes.push_back(rec);
  }
  snap.timezone = s.GetTimezoneOffset();
  return snap;
}

TEST_F(SaveTest, SavedStoreLoadsBackEqualFieldByField) {
  TempDir dir;
  FillStore();
  const Snapshot before = Capture();
  ASSERT_EQ(Save_TVTK(dir.file("s.tvk").c_str()), 1);
  Clear();
  SetTimezoneOffset_TVTK(0);
  ASSERT_EQ(Load_TVTK(dir.file("s.tvk").c_str()), 1);
  const Snapshot after = Capture();
  EXPECT_EQ(after.tracks, before.tracks);
  EXPECT_EQ(after.waypoints, before.waypoints);
  EXPECT_EQ(after.routes, before.routes);
  EXPECT_EQ(after.timezone, -7200);
}

TEST_F(SaveTest, LoadingTwiceHoldsEverythingTwice) {
  TempDir dir;
  FillStore();
  ASSERT_EQ(Save_TVTK(dir.file("s.tvk").c_str()), 1);
  const Snapshot once = Capture();
  Clear();
  // A second load appends to what the first load added rather than replacing it: 2 tracks become
  // 4, and the copies sit at indexes 2 and 3.
  ASSERT_EQ(Load_TVTK(dir.file("s.tvk").c_str()), 1);
  ASSERT_EQ(Load_TVTK(dir.file("s.tvk").c_str()), 1);
  const Snapshot twice = Capture();
  ASSERT_EQ(twice.tracks.size(), 4u);
  EXPECT_EQ(twice.tracks[2], once.tracks[0]);
  EXPECT_EQ(twice.tracks[3], once.tracks[1]);
  EXPECT_EQ(twice.waypoints, once.waypoints + once.waypoints);
  ASSERT_EQ(twice.routes.size(), 4u);
  EXPECT_EQ(twice.routes[3], once.routes[1]);
}

TEST_F(SaveTest, TrackWithoutSegmentsComesBackInSegmentOne) {
  TempDir dir;
  const int32_t t = MakeTrack({0, 0, 0});
  // The track has zero segments and every point has segment 0. After loading, the reader puts all
  // 3 points into segment 1.
  tv::TheStore().SetTrackSegmentCount(t, 0);
  for (int p = 0; p < 3; ++p) tv::TheStore().GetTrack(t)->points[p].segment = 0;
  ASSERT_EQ(Save_TVTK(dir.file("z.tvk").c_str()), 1);
  Clear();
  ASSERT_EQ(Load_TVTK(dir.file("z.tvk").c_str()), 1);
  EXPECT_EQ(GetTrackSegmentCount_TVTK(0), 1);
  EXPECT_EQ(GetTrackSegmentDataCount_TVTK(0, 1), 3);
}

TEST_F(SaveTest, SaveReplacesAnExistingLargerFile) {
  TempDir dir;
  const std::string path = dir.write("old.tvk", std::string(5000, 'x'));
  ASSERT_EQ(Save_TVTK(path.c_str()), 1);
  EXPECT_EQ(ReadFile(path).size(), 120u);
  // Exactly one directory entry means the 5000-byte file was replaced in place and no temporary
  // file was left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

// A sink that fails at its n-th write.
class FailingSink : public tv::native::ByteSink {
 public:
  explicit FailingSink(int failAt) : failAt_(failAt) {}
  // calls_ is increased before the comparison, so the first call counts as 1. With failAt 0, no
  // call fails and the sink only counts the writes.
  bool Write(const void*, size_t) override { return ++calls_ != failAt_; }
  int calls() const { return calls_; }

 private:
  int failAt_, calls_ = 0;
};

TEST_F(SaveTest, EveryFailedWriteFailsTheSave) {
  FillStore();
  FailingSink counter(0);
  ASSERT_EQ(tv::native::WriteNativeFile(tv::TheStore(), counter), 1);
  ASSERT_GT(counter.calls(), 8);
  // For each k from 1 to the total number of writes, only the k-th write fails, and each such
  // failure must make the whole write return 0.
  for (int k = 1; k <= counter.calls(); ++k) {
    SCOPED_TRACE(k);
    FailingSink sink(k);
    EXPECT_EQ(tv::native::WriteNativeFile(tv::TheStore(), sink), 0);
  }
}

TEST_F(SaveTest, SaveThatRunsOutOfSpaceLeavesTheOldFileWhole) {
  TempDir dir;
  const std::string old = "an older file that must survive";
  const std::string path = dir.write("keep.tvk", old);
  AddTrack_TVTK(1);
  // 100000 points at 44 bytes each is 4.4 MB, far past the 64 KiB limit set below.
  AllocateTrackDataBuffer_TVTK(0, 100000);  // 4.4 MB of points
  // Files may not grow past 64 KiB: the writes of the points fail.
  struct rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  // Writing past RLIMIT_FSIZE sends SIGXFSZ, which ends the process by default. Ignoring the
  // signal makes the write fail with an error instead.
  auto* previous = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const int32_t result = Save_TVTK(path.c_str());
  // The limit and the signal action are restored right after the save, before the expectations
  // run.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);
  EXPECT_EQ(result, 0);
  // The old content is read back unchanged, and the directory still holds one entry, so the failed
  // save left no partial file.
  EXPECT_EQ(ReadFile(path), old);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(SaveTest, SaveIntoAMissingFolderFails) {
  TempDir dir;
  EXPECT_EQ(Save_TVTK(dir.file("no/such/folder.tvk").c_str()), 0);
  EXPECT_EQ(Save_TVTK(""), 0);
  EXPECT_EQ(Save_TVTK(nullptr), 0);
}

}  // namespace
