// Waypoints and routes of the store.
#include <cstring>
#include <string>

#include "store_fixture.h"

namespace {

class WaypointTest : public StoreTest {};

TEST_F(WaypointTest, EmptyStoreAnswersFailureValues) {
  EXPECT_EQ(GetWaypointCount_TVTK(), 0);
  EXPECT_EQ(GetWaypointRadius_TVTK(0), 0);
  EXPECT_EQ(GetWaypointDst_TVTK(0), 0.0f);
  EXPECT_EQ(GetWaypointSmbl_TVTK(0), 0);
  EXPECT_EQ(GetWaypointDspl_TVTK(0), 0);
  double lat = 5;
  EXPECT_EQ(GetWaypointPosition_TVTK(0, &lat, &lat, &lat), 0);
  EXPECT_EQ(lat, 5);
  OleStr s = nullptr;
  GetWaypointID_TVTK(0, &s);
  EXPECT_EQ(Take(s), "");
}

TEST_F(WaypointTest, AddBufferReturnsTheFirstNewIndex) {
  EXPECT_EQ(AddWaypointBuffer_TVTK(3), 0);
  SetWaypointData_TVTK(2, "KEEP", nullptr, 1, 2, 3, 4, 5, 6, 7);
  EXPECT_EQ(AddWaypointBuffer_TVTK(2), 3);
  EXPECT_EQ(GetWaypointCount_TVTK(), 5);
  EXPECT_STREQ(tv::TheStore().GetWaypoint(2)->id, "KEEP");
  const tv::Waypoint zero{};
  for (int w : {3, 4}) EXPECT_EQ(std::memcmp(tv::TheStore().GetWaypoint(w), &zero, sizeof zero), 0);
  EXPECT_EQ(AddWaypointBuffer_TVTK(0), 0);
  EXPECT_EQ(AddWaypointBuffer_TVTK(-4), 0);
  EXPECT_EQ(GetWaypointCount_TVTK(), 5);
}

TEST_F(WaypointTest, SetAndGetEveryField) {
  AddWaypointBuffer_TVTK(5);
  EXPECT_EQ(SetWaypointData_TVTK(5, "X", "Y", 0, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(SetWaypointData_TVTK(-1, "X", "Y", 0, 0, 0, 0, 0, 0, 0), 0);
  const std::string id30 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
  const std::string comment80(80, 'c');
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

TEST_F(WaypointTest, AllocateAndShrinkTheWaypointList) {
  auto& store = tv::TheStore();
  EXPECT_EQ(store.AllocateWaypointBuffer(-1), 0);
  EXPECT_EQ(store.AllocateWaypointBuffer(0), 1);
  EXPECT_EQ(store.GetWaypoints(), nullptr);
  EXPECT_EQ(store.AllocateWaypointBuffer(4), 1);
  EXPECT_EQ(store.SetWaypointCount(4), 0);
  EXPECT_EQ(store.SetWaypointCount(-1), 0);
  EXPECT_EQ(store.SetWaypointCount(2), 1);
  EXPECT_EQ(GetWaypointCount_TVTK(), 2);
  EXPECT_EQ(SetWaypointData_TVTK(2, "X", "", 0, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(AddWaypointBuffer_TVTK(1), 2);
}

class RouteTest : public StoreTest {};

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
  EXPECT_EQ(store.AllocateRouteBuffer(0), 0);
  EXPECT_EQ(store.AllocateRouteBuffer(2), 1);
  EXPECT_EQ(store.GetRouteCount(), 2);
}

TEST_F(RouteTest, InsertAtFrontMiddleAndEnd) {
  auto& store = tv::TheStore();
  store.AddRoute();
  EXPECT_EQ(store.InsertRouteData(0, 99999, "B", "b", 2, 2, 2, 0.5f, 1, 2), 1);
  EXPECT_EQ(store.InsertRouteData(0, 0, "A", "a", 1, 1, 1, 0, 0, 0), 1);
  EXPECT_EQ(store.InsertRouteData(0, 99999, "D", "d", 4, 4, 4, 0, 0, 0), 1);
  EXPECT_EQ(store.InsertRouteData(0, 2, "C", nullptr, 3, 3, 3, 0, 0, 0), 1);
  EXPECT_EQ(store.InsertRouteData(0, -1, "X", "", 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(store.InsertRouteData(1, 0, "X", "", 0, 0, 0, 0, 0, 0), 0);
  ASSERT_EQ(store.GetRouteDataCount(0), 4);
  const char* ids[] = {"A", "B", "C", "D"};
  char buf[8];
  for (int j = 0; j < 4; ++j) {
    SCOPED_TRACE(j);
    EXPECT_STREQ(store.GetRouteDataID(0, j, buf, sizeof buf), ids[j]);
    EXPECT_STREQ(buf, ids[j]);
    double lat, lon, alt;
    EXPECT_EQ(store.GetRouteDataPosition(0, j, &lat, &lon, &alt), 1);
    EXPECT_EQ(lat, j + 1.0);
    EXPECT_EQ(store.GetRoutePoint(0, j)->radius, 0);
  }
  EXPECT_STREQ(store.GetRouteDataComment(0, 1, nullptr, 0), "b");
  EXPECT_STREQ(store.GetRouteDataComment(0, 2, nullptr, 0), "");
  EXPECT_EQ(store.GetRouteDataID(0, 4, buf, sizeof buf), nullptr);
  EXPECT_EQ(store.GetRouteDataID(0, -1, buf, sizeof buf), nullptr);
  EXPECT_EQ(store.SetRouteDataCount(0, 4), 0);
  EXPECT_EQ(store.SetRouteDataCount(0, -1), 0);
  EXPECT_EQ(store.SetRouteDataCount(0, 1), 1);
  EXPECT_EQ(store.GetRouteDataCount(0), 1);
  EXPECT_EQ(store.GetRouteDataCount(1), 0);
}

TEST_F(RouteTest, RoutesOutliveTrackAndWaypointDeletion) {
  tv::TheStore().AddRoute();
  MakeTrack({1});
  AddWaypointBuffer_TVTK(2);
  DeleteTrackAll_TVTK();
  DeleteWaypointAll_TVTK();
  EXPECT_EQ(tv::TheStore().GetRouteCount(), 1);
}

}  // namespace
