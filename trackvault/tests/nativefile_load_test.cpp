// Loading native track files of every version, written here byte by byte,
// and damaged files that must neither crash nor allocate for absent records.
#include <cstring>

#include "nativefile/native_file.h"
#include "nativefile_bytes.h"
#include "store_fixture.h"
#include "tv/testsupport.h"

namespace {

using tv::test::TempDir;

class LoadTest : public StoreTest {
 protected:
  // Each call rewrites the same file in the temporary directory and returns Load_TVTK's answer: 1
  // when the file is taken, 0 when it is refused.
  int32_t LoadImage(const std::string& image) {
    return Load_TVTK(dir_.write("f.tvk", image).c_str());
  }
  TempDir dir_;
};

// Layout of the records of a version.
struct VersionCase {
  // pointSize is the track point record length (24, 32 or 44), and waypointSize the waypoint and
  // route point record length (32, 76 or 116).
  int32_t version;
  size_t pointSize, waypointSize;
  bool readsTimezone;
};

// Track section of a file version: two points (47.1, 8.2) and (47.2, 8.3) at
// Garmin times 1000 and 1060, segment 1, altitude 1234.5 where the record
// has one.
Bytes TrackSection(const VersionCase& v) {
  Bytes s;
  // From version 6 on, the section starts with a track count and a 24-byte name. Older files hold
  // one unnamed track, which the store calls TRACK LOG.
  if (v.version >= 6) s.put(1).text("OLD", 24);
  s.put(2).put(1);
  for (int k = 0; k < 2; ++k) {
    // Each record starts with 8 + 8 bytes of position, 4 of time, 2 of segment and 2 of direction,
    // 24 in all. A 32-byte record adds a float altitude and 4 bytes; a 44-byte one adds the
    // altitude and 16 bytes.
    s.put(47.1 + 0.1 * k).put(8.2 + 0.1 * k).put(uint32_t(1000 + 60 * k)).put(int16_t{1});
    s.put(int16_t{77});  // direction: never taken from old files, recomputed
    if (v.pointSize == 32) s.put(1234.5f).zeros(4);
    if (v.pointSize == 44) s.put(1234.5f).zeros(16);  // distance, reserved words
  }
  return s;
}

// One waypoint or route point record of the version's size: position
// (46.5, 7.5), id "ABCDEFGHIJ" (cut to 8 by the short id field), and the
// further fields where the record has them.
Bytes PointRecord(size_t size) {
  Bytes r;
  // The sizes add up as 16 + 8 unread + 8 id = 32; 16 + 4 + 2 + 2 + 8 + 44 comment = 76; and 16 +
  // 4 altitude + 4 + 2 + 2 + 24 id + 64 = 116.
  r.put(46.5).put(7.5);
  switch (size) {
    case 32:
      r.raw("notread!").text("ABCDEFGHIJ", 8);
      break;
    case 76:
      r.put(3.5f).put(uint16_t{11}).put(uint16_t{12}).text("ABCDEFGHIJ", 8).text("v4 comment", 44);
      break;
    case 116:
      r.put(880.0f).put(3.5f).put(uint16_t{11}).put(uint16_t{12}).text("ABCDEFGHIJ", 24);
      r.text("long comment", 64);
      break;
  }
  return r;
}

std::string OldFile(const VersionCase& v) {
  Bytes waypoints, routes;
  waypoints.put(1).raw(PointRecord(v.waypointSize).b);
  // A route count, then a 72-byte route header (point count, 64-byte name, 4 bytes), then the
  // point record.
  routes.put(1).put(1).text("Route A", 64).zeros(4).raw(PointRecord(v.waypointSize).b);
  return File(v.version, TrackSection(v), waypoints, routes, -32400);
}

void PrintTo(const VersionCase& v, std::ostream* os) {
  *os << "version " << v.version;
}

class OldVersionTest : public LoadTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(OldVersionTest, LoadsAsTheVersionTableSays) {
  const VersionCase v = GetParam();
  // A timezone set before the load shows which versions keep it and which take -32400 from the
  // file.
  SetTimezoneOffset_TVTK(1234);
  ASSERT_EQ(LoadImage(OldFile(v)), 1);
  EXPECT_EQ(GetTimezoneOffset_TVTK(), v.readsTimezone ? -32400 : 1234);

  ASSERT_EQ(GetTrackCount_TVTK(), 1);
  OleStr name = nullptr;
  GetTrackName_TVTK(0, &name);
  EXPECT_EQ(Take(name), v.version >= 6 ? "OLD" : "TRACK LOG");
  ASSERT_EQ(GetTrackDataCount_TVTK(0), 2);
  EXPECT_EQ(GetTrackSegmentCount_TVTK(0), 1);
  double lat, lon, alt;
  EXPECT_EQ(GetTrackPosition_TVTK(0, 1, &lat, &lon, &alt), 1);
  EXPECT_EQ(lat, 47.1 + 0.1);
  EXPECT_EQ(lon, 8.2 + 0.1);
  EXPECT_EQ(alt, v.pointSize >= 32 ? 1234.5 : 0.0);
  EXPECT_EQ(GetTrackGarminUTC_TVTK(0, 1), 1060u);
  // Directions and distances are recomputed.
  EXPECT_EQ(tv::TheStore().GetTrack(0)->points[1].direction, 34);
  EXPECT_NEAR(GetTrackDistance_TVTK(0, 0, 1), 13462.3, 0.5);  // haversine on the same sphere

  ASSERT_EQ(GetWaypointCount_TVTK(), 1);
  const tv::Waypoint* w = tv::TheStore().GetWaypoint(0);
  EXPECT_EQ(w->latitude, 46.5);
  EXPECT_EQ(w->longitude, 7.5);
  // Fields that a record layout lacks come out empty or zero. Only the 116-byte record's 24-byte
  // id field holds all ten letters.
  EXPECT_STREQ(w->id, v.waypointSize == 116 ? "ABCDEFGHIJ" : "ABCDEFGH");
  EXPECT_STREQ(w->comment, v.waypointSize == 116 ? "long comment" : "");
  EXPECT_EQ(w->altitude, v.waypointSize == 116 ? 880.0f : 0.0f);
  EXPECT_EQ(w->dst, v.waypointSize >= 76 ? 3.5f : 0.0f);
  EXPECT_EQ(w->symbol, v.waypointSize >= 76 ? 11 : 0);
  EXPECT_EQ(w->display, v.waypointSize >= 76 ? 12 : 0);
  EXPECT_EQ(w->radius, 0);

  auto& store = tv::TheStore();
  ASSERT_EQ(store.GetRouteCount(), 1);
  EXPECT_STREQ(store.GetRoute(0)->name, "Route A");
  ASSERT_EQ(store.GetRoute(0)->pointCount, 1);
  const tv::RouteData* rp = &store.GetRoute(0)->points[0];
  EXPECT_EQ(rp->latitude, 46.5);
  EXPECT_STREQ(rp->id, w->id);
  // A version-4 route point keeps the comment that its waypoint loses.
  EXPECT_STREQ(rp->comment, v.waypointSize == 76 ? "v4 comment" : w->comment);
}

// Test names may hold only letters, digits and underscores, so version -5 is named Minus5.
INSTANTIATE_TEST_SUITE_P(
    Versions, OldVersionTest,
    ::testing::Values(VersionCase{0, 24, 32, false}, VersionCase{-5, 24, 32, false},
                      VersionCase{2, 24, 32, false}, VersionCase{3, 24, 32, true},
                      VersionCase{4, 24, 76, true}, VersionCase{5, 32, 116, true},
                      VersionCase{6, 44, 116, true}, VersionCase{7, 44, 116, true}),
    [](const auto& info) {
      const int v = info.param.version;
      return v < 0 ? "Minus" + std::to_string(-v) : "V" + std::to_string(v);
    });

// A version-5 track whose header says zero segments, and whose 32-byte points carry segment 0,
// comes out as one segment 1 holding all three points.
TEST_F(LoadTest, VersionFiveTrackWithoutSegmentsGetsSegmentOne) {
  Bytes track;
  track.put(3).put(0);
  for (int k = 0; k < 3; ++k)
    track.put(45.0 + k).put(6.0).put(uint32_t(k)).put(int16_t{0}).zeros(2).put(10.0f).zeros(4);
  ASSERT_EQ(LoadImage(File(5, track, Bytes().put(0), Bytes().put(0), 0)), 1);
  EXPECT_EQ(GetTrackSegmentCount_TVTK(0), 1);
  EXPECT_EQ(GetTrackSegmentDataCount_TVTK(0, 1), 3);
}

// Each refused image returns 0 and keeps the track and timezone already there. The images are
// shorter than the 108-byte header, have a magic that differs even in letter case, or are of
// version 1 or 9.
TEST_F(LoadTest, RejectedHeadersLeaveTheStoreUnchanged) {
  const std::string valid = File(8, Bytes().put(0), Bytes().put(0), Bytes().put(0), -3600);
  struct Case {
    const char* what;
    std::string image;
  } cases[] = {
      {"empty", ""},
      {"107 bytes", valid.substr(0, 107)},
      {"wrong magic", Header(8, 0, 0, 0, 0, "TAVREX").b},
      {"lower case", Header(8, 0, 0, 0, 0, "tavrel").b},
      {"version 1", Header(1, 0, 0, 0, 0).b},
      {"version 9", Header(9, 0, 0, 0, 0).b},
  };
  MakeTrack({1});
  SetTimezoneOffset_TVTK(55);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LoadImage(c.image), 0);
    EXPECT_EQ(GetTrackCount_TVTK(), 1);
    EXPECT_EQ(GetTimezoneOffset_TVTK(), 55);
  }
  EXPECT_EQ(Load_TVTK(dir_.file("missing.tvk").c_str()), 0);
  EXPECT_EQ(Load_TVTK(dir_.path().c_str()), 0);
  EXPECT_EQ(Load_TVTK(nullptr), 0);
}

TEST_F(LoadTest, HeaderOnlyChecksTheFirstSixBytesOfTheMagic) {
  // The magic field holds TAVRELxyz and still loads. A file of the header alone takes the timezone
  // and creates no records.
  ASSERT_EQ(LoadImage(Header(8, 0, 0, 0, -3600, "TAVRELxyz").b), 1);
  EXPECT_EQ(GetTimezoneOffset_TVTK(), -3600);
  EXPECT_EQ(GetTrackCount_TVTK(), 0);
  EXPECT_EQ(GetWaypointCount_TVTK(), 0);
  EXPECT_EQ(tv::TheStore().GetRouteCount(), 0);
}

// A version-8 file of one track of `points` points, one waypoint, one route
// of one point.
std::string V8File(int32_t points) {
  // Version 8 uses a 32-byte track header (name, point count, segment count) and 44-byte points.
  // Waypoint and route point records are 120 bytes: 16 of position, 16 more, a 24-byte id and a
  // 64-byte comment. With three points, the file is 596 bytes.
  Bytes track;
  track.put(1).text("T", 24).put(points).put(1);
  for (int k = 0; k < points; ++k)
    track.put(45.0 + k * 0.001).put(6.0).put(uint32_t(k)).put(int16_t{1}).zeros(22);
  Bytes wp, rt;
  wp.put(1).put(45.0).put(6.0).zeros(16).text("W", 24).text("c", 64);
  rt.put(1).put(1).text("R", 64).zeros(4).put(45.0).put(6.0).zeros(16).text("RP", 24).text("c", 64);
  return File(8, track, wp, rt, 0);
}

TEST_F(LoadTest, TruncatedFileKeepsWhatItHoldsAndZeroFillsTheCutRecord) {
  const std::string full = V8File(10);
  // Cut inside point 6 (header 108 + count 4 + track header 32 + 6 points).
  const size_t cut = 108 + 4 + 32 + 6 * 44 + 10;
  ASSERT_EQ(LoadImage(full.substr(0, cut)), 1);
  ASSERT_EQ(GetTrackDataCount_TVTK(0), 7);
  double lat = 0, lon = -1, alt;
  GetTrackPosition_TVTK(0, 5, &lat, &lon, &alt);
  EXPECT_EQ(lat, 45.005);
  GetTrackPosition_TVTK(0, 6, &lat, &lon, &alt);
  EXPECT_EQ(lat, 45.006);
  EXPECT_EQ(lon, 0.0);  // the part the file lacks reads as zero
  EXPECT_EQ(GetWaypointCount_TVTK(), 0);
  EXPECT_EQ(tv::TheStore().GetRouteCount(), 0);
}

// Overwrites the 32-bit value at offset.
std::string Patch(std::string image, size_t offset, int32_t value) {
  std::memcpy(image.data() + offset, &value, sizeof value);
  return image;
}

TEST_F(LoadTest, CountsAreBoundedByTheBytesLeftAndNegativeCountsRejected) {
  const std::string base = V8File(3);
  // With three points, the waypoint count sits at 108 + 4 + 32 + 132 = 276 and the route count at
  // 276 + 4 + 120 = 400. Offset 108 + 28 is track 0's point count, and offset 20 is the header's
  // track section offset.
  const uint32_t wpOffset = 108 + 4 + 32 + 3 * 44, rtOffset = wpOffset + 4 + 120;
  struct Case {
    const char* what;
    size_t offset;
    int32_t value;
    int32_t tracks, points, waypoints, routes, routePoints;
  } cases[] = {
      // Every 32 bytes after the count could be a track header.
      {"huge track count", 108, 0x7fffffff, (1360 - 112 + 31) / 32, 3, 1, 1, 1},
      {"negative track count", 108, -1, 0, 0, 1, 1, 1},
      {"huge point count", 108 + 28, 0x7fffffff, 1, (int32_t(base.size()) - 144 + 43) / 44, 1, 1,
       1},
      {"negative point count", 108 + 28, -7, 1, 0, 1, 1, 1},
      {"huge waypoint count", wpOffset, 0x7fffffff, 1, 3, (596 - 280 + 119) / 120, 1, 1},
      {"negative waypoint count", wpOffset, -2, 1, 3, 0, 1, 1},
      // Three headers' worth of bytes follow; route 0's point then lies within them.
      {"huge route count", rtOffset, 0x40000000, 1, 3, 1, (596 - 404 + 71) / 72, 0},
      {"negative route count", rtOffset, -9, 1, 3, 1, 0, 0},
      {"huge route point count", rtOffset + 4, 0x7fffffff, 1, 3, 1, 1, 1},
      {"negative route point count", rtOffset + 4, -3, 1, 3, 1, 1, 0},
      {"track section past the end", 20, 0x7ffffff0, 0, 0, 1, 1, 1},
  };
  // A huge count is cut to the records the bytes left could start, rounded up. For example, (596 -
  // 144 + 43) / 44 = 11 points and (596 - 280 + 119) / 120 = 3 waypoints. A negative count gives
  // no records, and later sections still load.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Clear();
    std::string image = Patch(base, c.offset, c.value);
    // Only this case is padded to 1360 bytes, giving 1248 bytes after the count, which is 39 track
    // headers.
    if (std::string(c.what) == "huge track count") image += std::string(1360 - image.size(), '\0');
    ASSERT_EQ(image.size(), std::string(c.what) == "huge track count" ? 1360u : 596u);
    ASSERT_EQ(LoadImage(image), 1);
    EXPECT_EQ(GetTrackCount_TVTK(), c.tracks);
    if (c.tracks > 0) {
      EXPECT_EQ(GetTrackDataCount_TVTK(0), c.points);
    }
    EXPECT_EQ(GetWaypointCount_TVTK(), c.waypoints);
    EXPECT_EQ(tv::TheStore().GetRouteCount(), c.routes);
    if (c.routes > 0) {
      EXPECT_EQ(tv::TheStore().GetRoute(0)->pointCount, c.routePoints);
    }
  }
}

TEST_F(LoadTest, LoadRecomputesDistancesOfTracksAlreadyInTheStore) {
  // Before the load, this track's distance is 0 because it was never computed. The load recomputes
  // tracks already in the store as well as its own.
  const int32_t t = MakeTrack({1, 1, 1});
  EXPECT_EQ(GetTrackDistance_TVTK(t, 0, 2), 0.0);
  ASSERT_EQ(LoadImage(V8File(2)), 1);
  EXPECT_NEAR(GetTrackDistance_TVTK(t, 0, 2), 3148.6, 0.5);  // 0.02 * sqrt(2) degrees of arc
  EXPECT_EQ(GetTrackCount_TVTK(), 2);
}

// A file larger than the reader's buffers: one track whose points are read
// past the buffer in one block, one small track, waypoint and route point
// records that straddle buffer boundaries.
std::string LargeFile() {
  Bytes tracks, waypoints, routes;
  tracks.put(2);
  for (int t = 0; t < 2; ++t) {
    const int n = t == 0 ? 1500 : 90;
    tracks.text("T" + std::to_string(t), 24).put(n).put(1);
    for (int k = 0; k < n; ++k) {
      tracks.put(40.0 + k * 1e-4).put(5.0 + t).put(uint32_t(k)).put(int16_t{1}).zeros(2);
      tracks.put(float(k)).zeros(16);
    }
  }
  waypoints.put(333);
  for (int k = 0; k < 333; ++k)
    waypoints.put(45.0 + k).put(6.0).zeros(16).text("W" + std::to_string(k), 24).text("c", 64);
  routes.put(2).put(150).text("R0", 64).zeros(4).put(99).text("R1", 64).zeros(4);
  for (int k = 0; k < 249; ++k) routes.put(46.0).put(7.0 + k).zeros(16).text("P", 24).text("d", 64);
  return File(8, tracks, waypoints, routes, 3600);
}

// What a store holds, as the bytes it would save.
std::string Saved(tv::TrackStore& store) {
  struct Sink : tv::native::ByteSink {
    bool Write(const void* data, size_t size) override {
      bytes.append(static_cast<const char*>(data), size);
      return true;
    }
    std::string bytes;
  } sink;
  tv::native::WriteNativeFile(store, sink);
  return sink.bytes;
}

TEST_F(LoadTest, FileLoadsExactlyAsItsImageInMemoryWhereverItIsCut) {
  const std::string full = LargeFile();
  ASSERT_GT(full.size(), 3u * 16384);
  // The cut moves one byte at a time through the header and the first track header, then in odd
  // steps of 997. This varies where cuts fall against any power-of-two buffer boundary.
  for (size_t cut = 0; cut <= full.size(); cut += cut < 120 ? 1 : 997) {
    SCOPED_TRACE(cut);
    const std::string image = full.substr(0, cut);
    tv::TrackStore fromFile, fromMemory;
    const std::string path = dir_.write("cut.tvk", image);
    // For every prefix, both loaders must return the same result and then hold the same records,
    // which the saved bytes capture.
    ASSERT_EQ(tv::native::LoadNativeFile(fromFile, path.c_str()),
              tv::native::LoadNativeBytes(
                  fromMemory, reinterpret_cast<const uint8_t*>(image.data()), image.size()));
    ASSERT_EQ(Saved(fromFile), Saved(fromMemory));
  }
  // The whole file checks the far ends: the long track's last point and R1's last point, whose
  // longitude 7 + 248 marks it as the 249th point.
  tv::TrackStore whole;
  ASSERT_EQ(tv::native::LoadNativeFile(whole, dir_.write("full.tvk", full).c_str()), 1);
  ASSERT_EQ(whole.GetTrackDataCount(0), 1500);
  double lat, lon, alt;
  whole.GetTrackPosition(0, 1499, &lat, &lon, &alt);
  EXPECT_EQ(lat, 40.0 + 1499 * 1e-4);
  EXPECT_EQ(alt, 1499.0);
  EXPECT_EQ(whole.GetWaypointCount(), 333);
  EXPECT_EQ(whole.GetWaypoint(332)->latitude, 45.0 + 332);
  ASSERT_EQ(whole.GetRoute(1)->pointCount, 99);
  EXPECT_EQ(whole.GetRoute(1)->points[98].longitude, 7.0 + 248);
}

}  // namespace
