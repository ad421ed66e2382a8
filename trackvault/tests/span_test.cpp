// Take-off and landing, airtime, stopping removal and the data extent.
#include <string>
#include <vector>

#include "store_fixture.h"

namespace {

// Degrees of latitude per metre on the store's sphere.
constexpr double kDegPerMetre = 1.0 / (6378137.0 * 0.017453292519944444);
// Time of each flight's first point. AddFlight logs point i at kStart + i, so a difference of
// point indices is a difference of seconds.
constexpr int32_t kStart = 1275707045;

// A stretch of a segment: `seconds` legs of one second each at `kmh`.
struct Leg {
  // Each second adds one point after the segment's own first point, so kFlight's 840 seconds give
  // 841 points, numbered 0 to 840.
  int seconds;
  double kmh;
};

// These tests set a track's speed only through latitude steps. Longitude and altitude stay fixed,
// and every point is one second after the one before it.
class SpanTest : public StoreTest {
 protected:
  // Appends a track whose segments are made of the given stretches, logged
  // every second from kStart, heading north; distances computed.
  static int32_t AddFlight(const std::vector<std::vector<Leg>>& segments) {
    std::vector<std::pair<int16_t, double>> points;  // segment, latitude
    // Latitude runs on across segments, so each segment's first point lies where the previous
    // segment ended.
    double lat = 35.0;
    for (size_t s = 0; s < segments.size(); ++s) {
      points.push_back({static_cast<int16_t>(s + 1), lat});
      for (const Leg& leg : segments[s]) {
        for (int k = 0; k < leg.seconds; ++k) {
          // kmh / 3.6 is metres per second. At 30 km/h each one-second step moves 8.33 m, which is
          // then converted to degrees of latitude on the store's sphere.
          lat += leg.kmh / 3.6 * kDegPerMetre;
          points.push_back({static_cast<int16_t>(s + 1), lat});
        }
      }
    }
    AddTrack_TVTK(1);
    const int32_t t = GetTrackCount_TVTK() - 1;
    AllocateTrackDataBuffer_TVTK(t, static_cast<int32_t>(points.size()));
    for (size_t p = 0; p < points.size(); ++p) {
      const int32_t i = static_cast<int32_t>(p);
      SetTrackPosition_TVTK(t, i, points[p].first, points[p].second, 139.0, 500.0);
      // Times count through the whole track, so a later segment's first point is one second after
      // the previous segment's last point.
      SetTrackUnixUTC_TVTK(t, i, kStart + i);
    }
    // The last argument reaches SphereDistance as its altitude term, as the stats tests show; 0
    // keeps the sphere's full radius.
    UpdateDistance_TVTK(t, 0.0);
    return t;
  }
  static std::pair<int32_t, int32_t> Span(int32_t t, int32_t s) {
    // The outputs start at -7 so that one left unwritten shows up in the comparison. The call must
    // also report success.
    int32_t from = -7, to = -7;
    EXPECT_EQ(GetInAirFromTo_TVTK(t, s, 2.0, &from, &to), 1);
    return {from, to};
  }
};

// 2 minutes at rest, 10 minutes at 30 km/h, 2 minutes at rest.
const std::vector<Leg> kFlight = {{120, 0.0}, {600, 30.0}, {120, 0.0}};

TEST_F(SpanTest, TakeOffAndLandingOfARestFlyRestSegment) {
  const int32_t t = AddFlight({kFlight});
  // Point 121 ends the first moving leg; point 721 the first resting one.
  EXPECT_EQ(Span(t, 1), std::make_pair(121, 721));
  // 600 is the time from point 121 to point 721: (kStart + 721) - (kStart + 121).
  EXPECT_EQ(GetAirtime_TVTK(t, 1, 2.0), 600);
}

// In each case no flight is accepted, so the span covers the whole segment, from point 0 to its
// last point, and the call still succeeds. The "one point" case has no legs, so its span is 0 to
// 0.
TEST_F(SpanTest, WholeSegmentWhenNoBelievableFlightIsFound) {
  struct Case {
    const char* name;
    std::vector<Leg> legs;
  } cases[] = {
      {"moving runs of 60 s at most", {{30, 0}, {60, 30}, {10, 0}, {60, 30}, {30, 0}}},
      {"average of 9 km/h", {{30, 0}, {300, 9}, {30, 0}}},
      {"never moving", {{200, 0}}},
      {"one point", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    const int32_t t = AddFlight({c.legs});
    EXPECT_EQ(Span(t, 1), std::make_pair(0, GetTrackDataCount_TVTK(t) - 1));
  }
}

TEST_F(SpanTest, AShortSlowRunAtTheEndStillLands) {
  // A final rest of only 15 seconds (points 721 to 735) still gives landing at 721, the same as
  // the full 120-second rest.
  const int32_t t = AddFlight({{{120, 0.0}, {600, 30.0}, {15, 0.0}}});
  EXPECT_EQ(Span(t, 1), std::make_pair(121, 721));
}

TEST_F(SpanTest, NoLandingFlightsToTheSegmentEnd) {
  // With no rest after the moving leg, the track ends at point 720 and the flight runs up to it.
  const int32_t t = AddFlight({{{120, 0.0}, {600, 30.0}}});
  EXPECT_EQ(Span(t, 1), std::make_pair(121, 720));
}

TEST_F(SpanTest, PointsOfTheSameTimeMakeAFastLeg) {
  // Every point at the same time: all legs are 9999.9 km/h, but no run lasts.
  const int32_t t = AddFlight({{{100, 0.0}}});
  // The times are overwritten after UpdateDistance, so the stored distances stay those of the
  // resting points. The segment has 101 points, so the whole span is 0 to 100.
  for (int32_t p = 0; p < GetTrackDataCount_TVTK(t); ++p) SetTrackUnixUTC_TVTK(t, p, kStart);
  EXPECT_EQ(Span(t, 1), std::make_pair(0, 100));
}

TEST_F(SpanTest, InvalidTrackOrSegmentFails) {
  const int32_t t = AddFlight({kFlight});
  // Raising the count gives segment 2 a number within range but no points. This is a different
  // failure from segment 3, which is above the count.
  tv::TheStore().SetTrackSegmentCount(t, 2);  // segment 2 exists but has no point
  for (auto [track, segment] : {std::pair{t, 0}, {t, 2}, {t, 3}, {t + 1, 1}, {-1, 1}}) {
    SCOPED_TRACE(std::to_string(track) + "/" + std::to_string(segment));
    // The outputs start at 5 to show that a failing call overwrites both of them with -1.
    int32_t from = 5, to = 5;
    EXPECT_EQ(GetInAirFromTo_TVTK(track, segment, 2.0, &from, &to), 0);
    EXPECT_EQ(from, -1);
    EXPECT_EQ(to, -1);
    EXPECT_EQ(GetAirtime_TVTK(track, segment, 2.0), 0);
  }
}

TEST_F(SpanTest, RemoveStoppingDataKeepsTenGroundPointsEachSideAndTheLast) {
  // Three segments: a flight (841 points, 0 to 840), 101 resting points, then a second flight.
  const int32_t t = AddFlight({kFlight, {{100, 0.0}}, kFlight});
  const int32_t n = GetTrackDataCount_TVTK(t);  // 841 + 101 + 841
  ASSERT_EQ(RemoveStoppingData_TVTK(t), 1);
  // Each flying segment keeps points 111..120, 121..721, 722..731 and 840.
  const int32_t flying = 10 + 601 + 10 + 1;
  // 10 + 601 + 10 + 1 = 622 points are kept per flying segment. With the 101-point middle segment
  // left untouched, the track has 1345 points.
  ASSERT_EQ(GetTrackDataCount_TVTK(t), 2 * flying + 101);
  EXPECT_EQ(GetTrackSegmentCount_TVTK(t), 3);
  // The first kept point is the old point 111, the last the old last point.
  EXPECT_EQ(GetTrackUnixUTC_TVTK(t, 0), kStart + 111);
  // Index 621 is the first segment's last kept point, which was point 840.
  EXPECT_EQ(GetTrackUnixUTC_TVTK(t, flying - 1), kStart + 840);
  // Index 1344 is the new last point; n - 1 = 1782 was the old last point.
  EXPECT_EQ(GetTrackUnixUTC_TVTK(t, 2 * flying + 100), kStart + n - 1);
  EXPECT_EQ(GetTrackSegmentDataCount_TVTK(t, 2), 101);  // no flight: left whole
  EXPECT_EQ(RemoveStoppingData_TVTK(t + 1), 0);
  EXPECT_EQ(RemoveStoppingData_TVTK(-1), 0);
}

// The six bounds are in the order GetAutoScaleValue_TVTK writes them, so expected[] can be built
// straight from a case.
struct ExtentCase {
  const char* name;
  std::vector<std::vector<double>> trackPoints;  // lat, lon, alt
  std::vector<std::vector<double>> waypoints;    // lat, lon, alt
  double west, north, east, south, altMax, altMin;
};

// In the two-point case, each bound is the data bound widened by a tenth of the range to the
// north, east and top, and by 0.11 of it to the south, west and bottom: 36 + 0.1, 35 - 0.11, 1500
// + 100, 500 - 110. The waypoint at 0, 0 is not counted there. A single track point with no other
// data gives the whole globe, 9999 and 0. With waypoints present, that point joins them, so the
// altitudes run from 100 to 500 and give 540 and 56.
TEST_F(SpanTest, DataExtent) {
  const ExtentCase cases[] = {
      {"empty store", {}, {}, -180, 90, 180, -90, 9999, 0},
      {"one track point", {{35, 139, 500}}, {}, -180, 90, 180, -90, 9999, 0},
      {"two track points",
       {{35, 139, 500}, {36, 140, 1500}},
       {},
       138.89,
       36.1,
       140.1,
       34.89,
       1600,
       390},
      {"track wins over waypoints",
       {{35, 139, 500}, {36, 140, 1500}},
       {{0, 0, 0}},
       138.89,
       36.1,
       140.1,
       34.89,
       1600,
       390},
      {"one track point and two waypoints",
       {{35, 139, 500}},
       {{30, 130, 100}, {40, 150, 100}},
       127.8,
       41.0,
       152.0,
       28.9,
       540,
       56},
  };
  for (const ExtentCase& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    if (!c.trackPoints.empty()) {
      AddTrack_TVTK(1);
      AllocateTrackDataBuffer_TVTK(0, static_cast<int32_t>(c.trackPoints.size()));
      for (size_t p = 0; p < c.trackPoints.size(); ++p) {
        const auto& q = c.trackPoints[p];
        SetTrackPosition_TVTK(0, static_cast<int32_t>(p), 1, q[0], q[1], q[2]);
      }
    }
    if (!c.waypoints.empty()) AddWaypointBuffer_TVTK(static_cast<int32_t>(c.waypoints.size()));
    for (size_t i = 0; i < c.waypoints.size(); ++i) {
      const auto& w = c.waypoints[i];
      SetWaypointData_TVTK(static_cast<int32_t>(i), "W", "", w[0], w[1], w[2], 0, 0.0f, 0, 0);
    }
    double v[6] = {};
    GetAutoScaleValue_TVTK(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    const double expected[6] = {c.west, c.north, c.east, c.south, c.altMax, c.altMin};
    // The index k in the message names which of the six outputs differs.
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(v[k], expected[k], 1e-9) << k;
  }
}

TEST_F(SpanTest, RoutesWidenTheExtentWhenTracksGiveNone) {
  tv::TrackStore& s = tv::TheStore();
  s.AddRoute();
  // Route 0 spans latitudes 10 to 20, longitudes 20 to 30 and altitudes 0 to 1000. The same
  // widening gives 21 and 8.9, 31 and 18.9, and 1100 and -110.
  AddRoutePoint(0, "A", "", 10.0, 20.0, 0.0);
  AddRoutePoint(0, "B", "", 20.0, 30.0, 1000.0);
  AddWaypointBuffer_TVTK(1);
  // This waypoint lies outside every expected bound, so the extent comes from the route alone.
  SetWaypointData_TVTK(0, "far", "", -60.0, -100.0, 5000.0, 0, 0.0f, 0, 0);  // not needed
  double v[6] = {};
  GetAutoScaleValue_TVTK(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
  EXPECT_NEAR(v[0], 18.9, 1e-9);
  EXPECT_NEAR(v[1], 21.0, 1e-9);
  EXPECT_NEAR(v[2], 31.0, 1e-9);
  EXPECT_NEAR(v[3], 8.9, 1e-9);
  EXPECT_NEAR(v[4], 1100.0, 1e-9);
  EXPECT_NEAR(v[5], -110.0, 1e-9);
}

}  // namespace
