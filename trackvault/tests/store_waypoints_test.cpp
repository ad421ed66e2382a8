// Waypoints and routes of the store.
#include <cstring>
#include <string>

#include "store_fixture.h"

namespace {

class WaypointTest : public StoreTest {};

// With no waypoints, index 0 is out of range for every getter, so each answers 0 or 0.0f. The ID
// getter still hands back an empty string rather than leaving s as it was.
TEST_F(WaypointTest, EmptyStoreAnswersFailureValues) {
  EXPECT_EQ(GetWaypointCount_TVTK(), 0);
  EXPECT_EQ(GetWaypointRadius_TVTK(0), 0);
  EXPECT_EQ(GetWaypointDst_TVTK(0), 0.0f);
  EXPECT_EQ(GetWaypointSmbl_TVTK(0), 0);
  EXPECT_EQ(GetWaypointDspl_TVTK(0), 0);
  // The same variable takes all three position outputs, so lat still being 5 afterwards shows that
  // none of them was written.
  double lat = 5;
  EXPECT_EQ(GetWaypointPosition_TVTK(0, &lat, &lat, &lat), 0);
  EXPECT_EQ(lat, 5);
  OleStr s = nullptr;
  GetWaypointID_TVTK(0, &s);
  EXPECT_EQ(Take(s), "");
}

// AddWaypointBuffer returns the index of its first new slot: 0 when three slots are added to an
// empty list, then 3 when the list grows from 3 to 5. Slots already filled, such as index 2, keep
// their data, and a count of 0 or below adds nothing and returns 0.
TEST_F(WaypointTest, AddBufferReturnsTheFirstNewIndex) {
  EXPECT_EQ(AddWaypointBuffer_TVTK(3), 0);
  SetWaypointData_TVTK(2, "KEEP", nullptr, 1, 2, 3, 4, 5, 6, 7);
  EXPECT_EQ(AddWaypointBuffer_TVTK(2), 3);
  EXPECT_EQ(GetWaypointCount_TVTK(), 5);
  EXPECT_STREQ(tv::TheStore().GetWaypoint(2)->id, "KEEP");
  const tv::Waypoint zero{};
  // Comparing the raw bytes with a value-initialised Waypoint checks every field of each new slot,
  // not just the id.
  for (int w : {3, 4}) EXPECT_EQ(std::memcmp(tv::TheStore().GetWaypoint(w), &zero, sizeof zero), 0);
  EXPECT_EQ(AddWaypointBuffer_TVTK(0), 0);
  EXPECT_EQ(AddWaypointBuffer_TVTK(-4), 0);
  EXPECT_EQ(GetWaypointCount_TVTK(), 5);
}

TEST_F(WaypointTest, SetAndGetEveryField) {
  AddWaypointBuffer_TVTK(5);
  // Index 5 equals the count of five, so it is out of range, like -1; both calls return 0 and
  // store nothing.
  EXPECT_EQ(SetWaypointData_TVTK(5, "X", "Y", 0, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(SetWaypointData_TVTK(-1, "X", "Y", 0, 0, 0, 0, 0, 0, 0), 0);
  const std::string id30 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
  const std::string comment80(80, 'c');
  // The 30-byte id comes back cut to 22 bytes and the 80-byte comment to 62.
  ASSERT_EQ(SetWaypointData_TVTK(4, id30.c_str(), comment80.c_str(), 46.1, 7.2, 2000.7, 400, 1.25f,
                                 18, 2),
            1);
  OleStr s = nullptr;
  GetWaypointID_TVTK(4, &s);
  EXPECT_EQ(Take(s), id30.substr(0, 22));
  GetWaypointComment_TVTK(4, &s);
  EXPECT_EQ(Take(s), comment80.substr(0, 62));
  double lat, lon, alt;
  EXPECT_EQ(GetWaypointPosition_TVTK(4, &lat, &lon, &alt), 1);
  EXPECT_EQ(lat, 46.1);
  EXPECT_EQ(lon, 7.2);
  // The altitude comes back as 2000.7 rounded to float and then widened, while latitude and
  // longitude keep their full double values.
  EXPECT_EQ(alt, static_cast<double>(2000.7f));
  EXPECT_EQ(GetWaypointRadius_TVTK(4), 400);
  EXPECT_EQ(GetWaypointDst_TVTK(4), 1.25f);
  EXPECT_EQ(GetWaypointSmbl_TVTK(4), 18);
  EXPECT_EQ(GetWaypointDspl_TVTK(4), 2);
  // Null texts keep the old ones.
  SetWaypointData_TVTK(4, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0);
  GetWaypointID_TVTK(4, &s);
  EXPECT_EQ(Take(s), id30.substr(0, 22));
}

// Indexes 3 and -1 are out of range on a list of three and change nothing. Deleting index 1 moves
// "2" down to index 1, and once the last waypoint is gone the list pointer is null, not an empty
// buffer.
TEST_F(WaypointTest, DeleteKeepsTheOthersInOrder) {
  AddWaypointBuffer_TVTK(3);
  for (int w = 0; w < 3; ++w)
    SetWaypointData_TVTK(w, std::to_string(w).c_str(), "", w, 0, 0, 0, 0, 0, 0);
  DeleteWaypoint_TVTK(3);
  DeleteWaypoint_TVTK(-1);
  EXPECT_EQ(GetWaypointCount_TVTK(), 3);
  DeleteWaypoint_TVTK(1);
  ASSERT_EQ(GetWaypointCount_TVTK(), 2);
  EXPECT_STREQ(tv::TheStore().GetWaypoint(0)->id, "0");
  EXPECT_STREQ(tv::TheStore().GetWaypoint(1)->id, "2");
  DeleteWaypoint_TVTK(0);
  DeleteWaypoint_TVTK(0);
  EXPECT_EQ(GetWaypointCount_TVTK(), 0);
  EXPECT_EQ(tv::TheStore().GetWaypoints(), nullptr);
}

// AllocateWaypointBuffer replaces the list instead of adding to it. A negative size returns 0 and
// keeps the three waypoints, 0 leaves no list, and 2 leaves exactly two slots. After that, index 2
// is rejected and the next added slot starts at index 2.
TEST_F(WaypointTest, AllocateReplacesTheWaypointList) {
  auto& store = tv::TheStore();
  AddWaypointBuffer_TVTK(3);
  EXPECT_EQ(store.AllocateWaypointBuffer(-1), 0);
  EXPECT_EQ(GetWaypointCount_TVTK(), 3);
  EXPECT_EQ(store.AllocateWaypointBuffer(0), 1);
  EXPECT_EQ(store.GetWaypoints(), nullptr);
  EXPECT_EQ(store.AllocateWaypointBuffer(2), 1);
  EXPECT_EQ(GetWaypointCount_TVTK(), 2);
  EXPECT_EQ(SetWaypointData_TVTK(2, "X", "", 0, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(AddWaypointBuffer_TVTK(1), 2);
}

class RouteTest : public StoreTest {};

// AddRoute returns the new route count. Names are cut to 62 bytes, and index 4 (equal to the
// count), index -1 and a null name are each rejected with 0.
TEST_F(RouteTest, AddRouteCountsAndNames) {
  auto& store = tv::TheStore();
  EXPECT_EQ(store.AddRoute(), 1);
  EXPECT_EQ(store.AddRoute(), 2);
  EXPECT_EQ(store.AddRoute(), 3);
  EXPECT_EQ(store.AddRoute(), 4);
  EXPECT_EQ(store.SetRouteName(3, std::string(70, 'n').c_str()), 1);
  EXPECT_EQ(std::string(store.GetRoute(3)->name), std::string(62, 'n'));
  EXPECT_EQ(store.SetRouteName(4, "x"), 0);
  EXPECT_EQ(store.SetRouteName(-1, "x"), 0);
  EXPECT_EQ(store.SetRouteName(0, nullptr), 0);
  EXPECT_EQ(store.GetRoute(4), nullptr);
}

// Points are appended in call order. A null array with a count of 0 succeeds and adds nothing,
// while a null array with a count of 1, a negative count or route index 1 (only route 0 exists)
// returns 0. A point's texts are cut to 22 and 62 bytes, and a null comment reads back as empty.
TEST_F(RouteTest, AppendedPointsFollowInOrder) {
  auto& store = tv::TheStore();
  store.AddRoute();
  const tv::RouteData first[] = {
      tv::MakeRouteData("A", "a", 1, 1, 1, 0.5f, 1, 2),
      tv::MakeRouteData(std::string(30, 'i').c_str(), std::string(80, 'c').c_str(), 2, 2, 2, 0, 0,
                        0),
  };
  const tv::RouteData last = tv::MakeRouteData("C", nullptr, 3, 3, 3, 0, 0, 0);
  EXPECT_EQ(store.AppendRouteData(0, first, 2), 1);
  EXPECT_EQ(store.AppendRouteData(0, &last, 1), 1);
  EXPECT_EQ(store.AppendRouteData(0, nullptr, 0), 1);
  EXPECT_EQ(store.AppendRouteData(0, nullptr, 1), 0);
  EXPECT_EQ(store.AppendRouteData(0, &last, -1), 0);
  EXPECT_EQ(store.AppendRouteData(1, &last, 1), 0);
  const tv::Route& route = *store.GetRoute(0);
  ASSERT_EQ(route.pointCount, 3);
  const std::string ids[] = {"A", std::string(22, 'i'), "C"};
  const std::string comments[] = {"a", std::string(62, 'c'), ""};
  for (int j = 0; j < 3; ++j) {
    SCOPED_TRACE(j);
    const tv::RouteData& d = route.points[j];
    EXPECT_EQ(d.id, ids[j]);
    EXPECT_EQ(d.comment, comments[j]);
    const double lat = d.latitude;
    EXPECT_EQ(lat, j + 1.0);
    EXPECT_EQ(d.radius, 0);
  }
  const float dst = route.points[0].dst;
  EXPECT_EQ(dst, 0.5f);
  EXPECT_EQ(route.points[0].symbol, 1);
  EXPECT_EQ(route.points[0].display, 2);
}

// Deleting every track and every waypoint leaves the route count at 1, so the route list is kept
// apart from both.
TEST_F(RouteTest, RoutesOutliveTrackAndWaypointDeletion) {
  tv::TheStore().AddRoute();
  MakeTrack({1});
  AddWaypointBuffer_TVTK(2);
  DeleteTrackAll_TVTK();
  DeleteWaypointAll_TVTK();
  EXPECT_EQ(tv::TheStore().GetRouteCount(), 1);
}

}  // namespace
