// Time scales, calendar fields, sphere distance and direction, and the track
// statistics built on them.
#include <cmath>
#include <cstring>
#include <limits>

#include "store/sphere.h"
#include "store/track_time.h"
#include "store_fixture.h"

namespace {

// Unix seconds and the UTC calendar fields they must give.
struct CalendarCase {
  int32_t unix;
  int year, month, day, hour, minute, second;
};

TEST(TrackTime, UnixSecondsToUtcFields) {
  // 631065600 is Garmin time 0, as the tracks tests show. The other cases cover the Unix epoch,
  // the second before it, a leap day and both ends of the 32-bit range.
  const CalendarCase cases[] = {
      {631065600, 1989, 12, 31, 0, 0, 0},  {0, 1970, 1, 1, 0, 0, 0},
      {-1, 1969, 12, 31, 23, 59, 59},      {951782400, 2000, 2, 29, 0, 0, 0},
      {2147483647, 2038, 1, 19, 3, 14, 7}, {-2147483647 - 1, 1901, 12, 13, 20, 45, 52},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unix);
    uint16_t y, mo, d, h, mi, s;
    tv::UnixUTCToSystemTime(c.unix, &y, &mo, &d, &h, &mi, &s);
    EXPECT_EQ(y, c.year);
    EXPECT_EQ(mo, c.month);
    EXPECT_EQ(d, c.day);
    EXPECT_EQ(h, c.hour);
    EXPECT_EQ(mi, c.minute);
    EXPECT_EQ(s, c.second);
    // And back: fields read as local standard time, here UTC. Milliseconds
    // are dropped by truncation toward zero, so only after 1970.
    tv::DateTimeFields f{y, mo, 0, d, h, mi, s, uint16_t(c.unix >= 0 ? 999 : 0)};
    EXPECT_EQ(tv::SystemTimeToUnixUTC(f), c.unix);
  }
}

struct DirectionCase {
  double lat1, lon1, lat2, lon2;
  int16_t stored;
};

// The stored direction is the bearing truncated to int16: 44.9956 becomes 44, and a south-west leg
// gives 224. A leg of zero length gives 270.
TEST(Sphere, DirectionAsStored) {
  const DirectionCase cases[] = {
      {0, 0, 1, 1, 44},  {0, 0, 0, 1, 90},  {0, 1, 0, 0, 270},   {0, 0, 1, 0, 0},
      {1, 0, 0, 0, 180}, {5, 5, 5, 5, 270}, {0, 0, -1, -1, 224},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.lat1 << "," << c.lon1 << " -> " << c.lat2 << "," << c.lon2);
    EXPECT_EQ(static_cast<int16_t>(tv::SphereDirection(c.lat1, c.lon1, c.lat2, c.lon2)), c.stored);
  }
  EXPECT_NEAR(tv::SphereDirection(0, 0, 1, 1), 44.9956, 1e-4);
}

TEST(Sphere, DistanceOnTheStoresSphere) {
  // Points 1e-7 degrees apart give exactly 0, not a tiny distance.
  EXPECT_EQ(tv::SphereDistance(10, 10, 10.0000001, 10.0000001, 0), 0.0);
  EXPECT_NEAR(tv::SphereDistance(0, 0, 0, 1, 0), 6378137.0 * 0.017453292519944444, 1e-6);
  // The fifth argument is subtracted from the radius: 1000 turns 6378137 into 6377137.
  EXPECT_NEAR(tv::SphereDistance(0, 0, 0, 1, 1000), 6377137.0 * 0.017453292519944444, 1e-6);
  // Across the 180th meridian the distance is still the short way.
  EXPECT_NEAR(tv::SphereDistance(0, 179.5, 0, -179.5, 0), 111319.49, 0.01);
  // Antipodes: the cosine is clamped to -1.
  EXPECT_NEAR(tv::SphereDistance(0, 0, 0, 180, 0), 6378137.0 * 3.14159265359, 1e-3);
}

class StatsTest : public StoreTest {};

TEST_F(StatsTest, UpdateDistanceGivesTheSumsOfTheSphereFormulasToTheBit) {
  AddTrack_TVTK(1);
  const int n = 500;
  AllocateTrackDataBuffer_TVTK(0, n);
  for (int p = 0; p < n; ++p) {
    // Every 50th point drops the latitude drift and every 7th drops the longitude wobble, so the
    // legs vary in length and direction.
    SetTrackPosition_TVTK(0, p, 1, 46 + 0.01 * std::sin(p * 0.3) + (p % 50 == 0 ? 0 : p * 1e-5),
                          8 + 0.01 * std::cos(p * 0.3) * (p % 7 == 0 ? 0 : 1), 0);
  }
  ASSERT_EQ(UpdateDistance_TVTK(0, 25.0), 1);
  const tv::TrackData* pts = tv::TheStore().GetTrack(0)->points.get();
  double sum = 0;
  const double firstDistance = pts[0].distance;
  const int16_t firstDirection = pts[0].direction;
  EXPECT_EQ(firstDistance, 0.0);
  EXPECT_EQ(firstDirection, 0);
  for (int p = 1; p < n; ++p) {
    // Points are packed 44-byte records: take the fields by value.
    const tv::TrackData& a = pts[p - 1];
    const tv::TrackData& b = pts[p];
    // Legs are added in track order. Each point's stored distance must equal this running sum to
    // the bit, which is why ASSERT_EQ can compare exactly.
    sum += tv::SphereDistance(a.latitude, a.longitude, b.latitude, b.longitude, 25.0);
    const double distance = b.distance;
    const int16_t direction = b.direction;
    ASSERT_EQ(distance, sum) << p;
    ASSERT_EQ(direction, static_cast<int16_t>(
                             tv::SphereDirection(a.latitude, a.longitude, b.latitude, b.longitude)))
        << p;
  }
  AddTrack_TVTK(1);
  // Track 1 has no points and track 2 does not exist; both calls fail.
  EXPECT_EQ(UpdateDistance_TVTK(1, 0.0), 0);  // no points
  EXPECT_EQ(UpdateDistance_TVTK(2, 0.0), 0);
}

// Legs at the edges of the two formulas: a track's pass must give each the
// bits of SphereDistance and SphereDirection.
TEST_F(StatsTest, UpdateDistanceMatchesTheSphereFormulasOnEdgeLegs) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct Leg {
    const char* what;
    double lat1, lon1, lat2, lon2;
  } legs[] = {
      {"same point", 46, 8, 46, 8},
      {"closer than 0.001 arc second", 46, 8, 46 + 1e-7, 8 + 1e-7},
      {"east along a parallel", 46, 8, 46, 9},
      {"west along a parallel", 46, 9, 46, 8},
      {"north along a meridian", 46, 8, 47, 8},
      {"south along a meridian", 47, 8, 46, 8},
      {"across the 180th meridian", 0, 179.5, 0, -179.5},
      {"antipodes", 0, 0, 0, 180},
      {"to the pole", 89, 10, 90, 10},
      {"latitude not a number", nan, 8, 46, 8},
      {"longitude not a number", 46, 8, 46, nan},
  };
  for (const Leg& leg : legs) {
    SCOPED_TRACE(leg.what);
    // A local store gives each leg a fresh two-point track, kept apart from TheStore.
    tv::TrackStore s;
    s.AddTrack(1);
    s.AllocateTrackDataBuffer(0, 2);
    s.SetTrackPosition(0, 0, 1, leg.lat1, leg.lon1, 0);
    s.SetTrackPosition(0, 1, 1, leg.lat2, leg.lon2, 0);
    ASSERT_EQ(s.UpdateDistance(0, 12.5), 1);
    const double expected = tv::SphereDistance(leg.lat1, leg.lon1, leg.lat2, leg.lon2, 12.5);
    const double distance = s.GetTrack(0)->points[1].distance;
    // memcmp compares bits, so the NaN cases pass when both values are NaN, which EXPECT_EQ on
    // doubles would not allow.
    EXPECT_EQ(std::memcmp(&distance, &expected, sizeof distance), 0) << distance << " " << expected;
    const double dir = tv::SphereDirection(leg.lat1, leg.lon1, leg.lat2, leg.lon2);
    const int16_t direction = s.GetTrack(0)->points[1].direction;
    // A direction that is not finite is stored as 0.
    EXPECT_EQ(direction, std::isfinite(dir) ? static_cast<int16_t>(dir) : 0);
  }
}

TEST_F(StatsTest, DistanceDirectionAndElapsedTimeOfATenPointTrack) {
  const int32_t t = MakeTrack({1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  UpdateDistance_TVTK(t, 0.0);
  EXPECT_EQ(GetTrackDistance_TVTK(t, 5, 5), 0.0);
  // A start after the end gives 0, not a negative distance.
  EXPECT_EQ(GetTrackDistance_TVTK(t, 5, 3), 0.0);
  // Index 10 is past the last point (9). Like a negative index or a missing track, it fails with
  // -1.
  EXPECT_EQ(GetTrackDistance_TVTK(t, 0, 10), -1.0);
  EXPECT_EQ(GetTrackDistance_TVTK(t, -1, 3), -1.0);
  EXPECT_EQ(GetTrackDistance_TVTK(t + 1, 0, 3), -1.0);
  // Nine legs of 0.01 degree in each direction make 0.09 * sqrt 2 degrees, at about 111319.49 m
  // per degree.
  EXPECT_NEAR(GetTrackDistance_TVTK(t, 0, 9), 0.09 * std::sqrt(2.0) * 111319.49, 1.0);
  EXPECT_EQ(GetTrackDirection_TVTK(t, 0), 0);
  EXPECT_EQ(GetTrackDirection_TVTK(t, 8), 44);
  EXPECT_EQ(GetTrackDirection_TVTK(t, 9), 0);  // the last point's is never given
  EXPECT_EQ(GetTrackDirection_TVTK(t, -1), 0);
  // Times are base + 10 * index.
  EXPECT_EQ(GetElapsedTime_TVTK(t, 3, 1000), 60);
  // With both indices past the end, the result is 90, the time from point 0 to point 9.
  EXPECT_EQ(GetElapsedTime_TVTK(t, 12, 20), 90);
  EXPECT_EQ(GetElapsedTime_TVTK(t, 2, 4), 20);
  EXPECT_EQ(GetElapsedTime_TVTK(t, -1, 4), -1);
  EXPECT_EQ(GetElapsedTime_TVTK(t + 1, 0, 4), -1);
  AddTrack_TVTK(1);
  EXPECT_EQ(GetElapsedTime_TVTK(t + 1, 0, 4), -1);  // no points
}

TEST_F(StatsTest, TimeSearchContinuesFromTheLastResult) {
  const int32_t T = 700000000;
  AddTrack_TVTK(1);
  AllocateTrackDataBuffer_TVTK(0, 3);
  // Points 0, 1 and 2 are at T + 100, T + 200 and T + 300.
  for (int p = 0; p < 3; ++p) SetTrackUnixUTC_TVTK(0, p, T + 100 * (p + 1));
  struct Step {
    int32_t time, result;
  } steps[] = {{T + 250, 1}, {T + 300, 1}, {T + 150, 0}, {T + 50, -1}, {T + 400, 2}, {T + 400, 2}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.time - T);
    EXPECT_EQ(GetTrackDataPtr_by_time_TVTK(0, s.time), s.result);
  }
  EXPECT_EQ(GetTrackDataPtr_by_time_TVTK(1, T), -1);
  AddTrack_TVTK(1);
  EXPECT_EQ(GetTrackDataPtr_by_time_TVTK(1, T), -1);  // a track without points
}

TEST_F(StatsTest, TimezoneOffsetIsKeptAsSet) {
  // -32400 seconds is nine hours; the setter returns the value it kept.
  EXPECT_EQ(SetTimezoneOffset_TVTK(-32400), -32400);
  EXPECT_EQ(GetTimezoneOffset_TVTK(), -32400);
}

}  // namespace
