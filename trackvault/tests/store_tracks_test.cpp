// Tracks of the store: creation, deletion, names, positions and times.
#include <cstring>
#include <string>

#include "store_fixture.h"

namespace {

// With no tracks, the time getters give 631065600, the Unix time of Garmin 0. The name getter
// still returns an empty string rather than null.
TEST_F(StoreTest, NewStoreIsEmptyAndAnswersFailureValues) {
  EXPECT_EQ(GetTrackCount_TVTK(), 0);
  EXPECT_EQ(GetTrackDataCount_TVTK(0), 0);
  EXPECT_EQ(GetTrackUnixUTC_TVTK(0, 0), 631065600);
  EXPECT_EQ(GetTrackGarminUTC_TVTK(0, 0), 631065600u);
  OleStr s = nullptr;
  GetTrackName_TVTK(0, &s);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Take(s), "");
}

TEST_F(StoreTest, AddTrackAppendsEmptyTracks) {
  // Appends the given number of tracks, each with no points, no segments and an empty name.
  EXPECT_EQ(AddTrack_TVTK(2), 1);
  EXPECT_EQ(GetTrackCount_TVTK(), 2);
  for (int32_t t = 0; t < 2; ++t) {
    EXPECT_EQ(GetTrackDataCount_TVTK(t), 0);
    EXPECT_EQ(GetTrackSegmentCount_TVTK(t), 0);
    OleStr s = nullptr;
    GetTrackName_TVTK(t, &s);
    EXPECT_EQ(Take(s), "");
  }
  // A negative count fails and adds nothing.
  EXPECT_EQ(AddTrack_TVTK(-1), 0);
  EXPECT_EQ(GetTrackCount_TVTK(), 2);
}

TEST_F(StoreTest, AllocateGivesZeroedPointsInOneSegment) {
  AddTrack_TVTK(1);
  // Zero and negative sizes both fail, and so does the missing track 1.
  EXPECT_EQ(AllocateTrackDataBuffer_TVTK(0, 0), 0);
  EXPECT_EQ(AllocateTrackDataBuffer_TVTK(0, -3), 0);
  EXPECT_EQ(AllocateTrackDataBuffer_TVTK(1, 5), 0);
  ASSERT_EQ(AllocateTrackDataBuffer_TVTK(0, 5), 1);
  EXPECT_EQ(GetTrackDataCount_TVTK(0), 5);
  // Allocation alone makes one segment.
  EXPECT_EQ(GetTrackSegmentCount_TVTK(0), 1);
  const tv::TrackData* pts = tv::TheStore().GetTrack(0)->points.get();
  ASSERT_NE(pts, nullptr);
  const tv::TrackData zero{};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(std::memcmp(&pts[i], &zero, sizeof zero), 0);
}

TEST_F(StoreTest, SetTrackPositionStoresSegmentOneForZeroAndRaisesSegmentCount) {
  AddTrack_TVTK(1);
  AllocateTrackDataBuffer_TVTK(0, 3);
  ASSERT_EQ(SetTrackPosition_TVTK(0, 0, 0, 47.5, 8.25, 1234.5), 1);
  double lat = 0, lon = 0, alt = 0;
  EXPECT_EQ(GetTrackPosition_TVTK(0, 0, &lat, &lon, &alt), 1);
  EXPECT_EQ(lat, 47.5);
  EXPECT_EQ(lon, 8.25);
  EXPECT_EQ(alt, 1234.5);
  // A segment above the count raises it even when the point is rejected.
  EXPECT_EQ(SetTrackPosition_TVTK(0, 7, 3, 1, 2, 3), 0);
  EXPECT_EQ(GetTrackSegmentCount_TVTK(0), 3);
  // The altitude is kept as a 32-bit float.
  SetTrackPosition_TVTK(0, 1, 1, 0, 0, 100.1);
  GetTrackPosition_TVTK(0, 1, &lat, &lon, &alt);
  // 100.1 reads back as the float nearest to it, widened to double, not as 100.1.
  EXPECT_EQ(alt, static_cast<double>(100.1f));
  // Invalid points leave the outputs untouched.
  lat = -99;
  EXPECT_EQ(GetTrackPosition_TVTK(0, 3, &lat, &lon, &alt), 0);
  EXPECT_EQ(GetTrackPosition_TVTK(0, -1, &lat, &lon, &alt), 0);
  EXPECT_EQ(lat, -99);
}

TEST_F(StoreTest, NamesKeepTwentyTwoCharacters) {
  AddTrack_TVTK(1);
  // 30 characters go in, and the first 22 are kept.
  EXPECT_EQ(SetTrackName_TVTK(0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"), 1);
  OleStr s = nullptr;
  GetTrackName_TVTK(0, &s);
  EXPECT_EQ(Take(s), "ABCDEFGHIJKLMNOPQRSTUV");
  // A null name succeeds and leaves the stored name as it was.
  EXPECT_EQ(SetTrackName_TVTK(0, nullptr), 1);
  char buf[8];
  std::memset(buf, 'x', sizeof buf);
  // A 5-byte buffer gets 3 characters and two zero bytes, and byte 5 stays untouched. The return
  // value still points at the full stored name.
  const char* stored = tv::TheStore().GetTrackName(0, buf, 5);
  ASSERT_NE(stored, nullptr);
  EXPECT_STREQ(stored, "ABCDEFGHIJKLMNOPQRSTUV");
  EXPECT_EQ(std::string(buf, 5), std::string("ABC\0\0", 5));
  EXPECT_EQ(buf[5], 'x');
  // Track 1 does not exist, so setting its name fails and the getter returns null.
  EXPECT_EQ(SetTrackName_TVTK(1, "x"), 0);
  EXPECT_EQ(tv::TheStore().GetTrackName(1, buf, 8), nullptr);
}

TEST_F(StoreTest, TimesConvertBetweenUnixAndGarminScales) {
  AddTrack_TVTK(1);
  AllocateTrackDataBuffer_TVTK(0, 2);
  // Garmin time is Unix time minus 631065600: this Unix time is Garmin 0, and Garmin 100 is Unix
  // 631065700.
  EXPECT_EQ(SetTrackUnixUTC_TVTK(0, 0, 631065600), 1);
  EXPECT_EQ(GetTrackGarminUTC_TVTK(0, 0), 0u);
  EXPECT_EQ(SetTrackGarminUTC_TVTK(0, 1, 100), 1);
  EXPECT_EQ(GetTrackUnixUTC_TVTK(0, 1), 631065700);
  // Times before the Garmin epoch wrap around in 32 bits.
  SetTrackUnixUTC_TVTK(0, 1, 0);
  // Unix 0 is 631065600 seconds before Garmin 0, so it is stored as 2^32 - 631065600. It still
  // reads back as Unix 0.
  EXPECT_EQ(GetTrackGarminUTC_TVTK(0, 1), 0u - 631065600u);
  EXPECT_EQ(GetTrackUnixUTC_TVTK(0, 1), 0);
  // Point 2 is past the two points and -1 is before them, so both setters fail. Reading point 2
  // gives the default 631065600.
  EXPECT_EQ(SetTrackUnixUTC_TVTK(0, 2, 5), 0);
  EXPECT_EQ(SetTrackGarminUTC_TVTK(0, -1, 5), 0);
  EXPECT_EQ(GetTrackUnixUTC_TVTK(0, 2), 631065600);
}

TEST_F(StoreTest, DeleteTrackKeepsOtherTracksWithTheirTimeHints) {
  for (int k = 0; k < 3; ++k) {
    const int32_t t = MakeTrack({1, 1, 1}, 700000000 + 1000 * k);
    SetTrackName_TVTK(t, ("T" + std::to_string(k)).c_str());
  }
  // Move each track's hint to its last point.
  for (int t = 0; t < 3; ++t) EXPECT_EQ(GetTrackDataPtr_by_time_TVTK(t, 800000000), 2);
  EXPECT_EQ(DeleteTrack_TVTK(3), 0);
  EXPECT_EQ(DeleteTrack_TVTK(-1), 0);
  // Deleting track 0 shifts the others down. Track t now holds the old track t + 1, with name
  // T(t+1) and base 700000000 + 1000(t + 1).
  ASSERT_EQ(DeleteTrack_TVTK(0), 1);
  ASSERT_EQ(GetTrackCount_TVTK(), 2);
  for (int t = 0; t < 2; ++t) {
    OleStr s = nullptr;
    GetTrackName_TVTK(t, &s);
    EXPECT_EQ(Take(s), "T" + std::to_string(t + 1));
    EXPECT_EQ(GetTrackUnixUTC_TVTK(t, 0), 700000000 + 1000 * (t + 1));
    // A backward search from a kept hint (index 2) finds point 1.
    EXPECT_EQ(GetTrackDataPtr_by_time_TVTK(t, 700000000 + 1000 * (t + 1) + 15), 1);
  }
  EXPECT_EQ(DeleteTrack_TVTK(1), 1);
  EXPECT_EQ(DeleteTrack_TVTK(0), 1);
  EXPECT_EQ(GetTrackCount_TVTK(), 0);
}

// Deleting all tracks leaves the waypoints and routes, and deleting all waypoints leaves the
// routes.
TEST_F(StoreTest, DeleteTrackAllLeavesWaypointsAndRoutes) {
  MakeTrack({1, 1});
  AddWaypointBuffer_TVTK(1);
  tv::TheStore().AddRoute();
  DeleteTrackAll_TVTK();
  EXPECT_EQ(GetTrackCount_TVTK(), 0);
  EXPECT_EQ(GetWaypointCount_TVTK(), 1);
  EXPECT_EQ(tv::TheStore().GetRouteCount(), 1);
  DeleteWaypointAll_TVTK();
  EXPECT_EQ(tv::TheStore().GetRouteCount(), 1);
}

}  // namespace
