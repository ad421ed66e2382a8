// FlytecDevice on the fake serial line: the waypoint list and the upload.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fake_flytec.h"

namespace tv::varioport::test {
namespace {

using tv::test::SerialCall;

// `count` list lines, waypoint i at latitude i minutes north, longitude i
// minutes west, altitude i metres.
std::string WaypointList(int count) {
  // Every line carries a checksum of 00 rather than its real one, and
  // WaypointListGrowsPastTwoHundred still expects all of them to load. The name is padded to 17
  // characters and the altitude to four digits.
  std::string list;
  char line[96];
  for (int i = 0; i < count; ++i) {
    // Minutes past 59 carry into degrees. For i = 75 the line is
    // "$PBRWPR,0115.000,N,00115.000,W,,WP075            ,0075*00".
    std::snprintf(line, sizeof line,
                  "$PBRWPR,%02d%02d.000,N,%03d%02d.000,W,,WP%03d            ,%04d*00\r\n", i / 60,
                  i % 60, i / 60, i % 60, i, i);
    list += line;
  }
  return list;
}

TEST_F(DeviceTest, WaypointListGrowsPastTwoHundred) {
  Connect();
  instrument.waypoints = WaypointList(250);
  ASSERT_TRUE(device.ReadWaypoints(path.c_str()));
  // The whole list comes back from the single request sent.
  EXPECT_EQ(std::vector<std::string>{"$PBRWPS,*38\r\n"}, instrument.heard);
  ASSERT_EQ(250, device.WaypointCount());
  // The sampled indices sit at both ends of the list and on either side of 200.
  for (int32_t i : {0, 199, 200, 249}) {
    SCOPED_TRACE(i);
    char name[128];
    ASSERT_TRUE(device.WaypointName(i, name, sizeof name));
    char expected[32];
    std::snprintf(expected, sizeof expected, "WP%03d            ", i);
    EXPECT_STREQ(expected, name);
    double lat = 0, lon = 0, alt = 0;
    ASSERT_TRUE(device.WaypointPosition(i, &lat, &lon, &alt));
    // Waypoint i lies i minutes from zero, so i/60 degrees. The W hemisphere makes the longitude
    // negative.
    EXPECT_NEAR(i / 60.0, lat, 1e-9);
    EXPECT_NEAR(-i / 60.0, lon, 1e-9);
    EXPECT_EQ(i, alt);
  }
}

TEST_F(DeviceTest, WaypointQueriesCheckTheIndexAndTheBuffer) {
  Connect();
  instrument.waypoints = "$PBRWPR,4730.123,N,00812.345,E,,TAKEOFF,1234*2E\r\n";
  ASSERT_TRUE(device.ReadWaypoints(path.c_str()));
  ASSERT_EQ(1, device.WaypointCount());

  char buffer[8];
  std::memset(buffer, 'z', sizeof buffer);
  // A size of 5 keeps the first four bytes of "TAKEOFF" plus the terminator. The bytes past the
  // given size stay untouched.
  ASSERT_TRUE(device.WaypointName(0, buffer, 5));  // four bytes and the terminator
  EXPECT_EQ(std::string("TAKE\0zzz", 8), std::string(buffer, 8));
  std::memset(buffer, 'z', sizeof buffer);
  // The comment call zero-fills all six bytes it was given.
  ASSERT_TRUE(device.WaypointComment(0, buffer, 6));  // always empty
  EXPECT_EQ(std::string("\0\0\0\0\0\0zz", 8), std::string(buffer, 8));

  std::memset(buffer, 'z', sizeof buffer);
  double lat = -1, lon = -1, alt = -1;
  // With one waypoint loaded, only index 0 is valid, so -1 and 1 fall on each side of the range.
  for (int32_t index : {-1, 1}) {
    EXPECT_FALSE(device.WaypointName(index, buffer, sizeof buffer));
    EXPECT_FALSE(device.WaypointComment(index, buffer, sizeof buffer));
    EXPECT_FALSE(device.WaypointPosition(index, &lat, &lon, &alt));
  }
  // A failed query writes nothing to the buffer or to any of the three outputs.
  EXPECT_EQ(std::string(8, 'z'), std::string(buffer, 8));
  EXPECT_EQ(-1.0, lat);
  EXPECT_EQ(-1.0, lon);
  EXPECT_EQ(-1.0, alt);
}

TEST_F(DeviceTest, WaypointListEndsAtTheFirstLineWithoutAWaypoint) {
  Connect();
  // The fourth line stops before its altitude field. The list stops there, so the two well-formed
  // lines after it are never counted.
  instrument.waypoints = WaypointList(3) + "$PBRWPR,4730.123,N,00812.345\r\n" + WaypointList(2);
  ASSERT_TRUE(device.ReadWaypoints(path.c_str()));
  EXPECT_EQ(3, device.WaypointCount());

  // With no answer at all, the read still succeeds, but it replaces the earlier three waypoints
  // with none.
  instrument.silent = true;
  const uint64_t start = Now();
  EXPECT_TRUE(device.ReadWaypoints(path.c_str()));
  EXPECT_EQ(0, device.WaypointCount());
  // On the fake clock this is 1580 in total, the same 1.58 seconds the simulator test allows for a
  // silent waypoint read.
  EXPECT_EQ(100u + 128 * 10 + 200, Now() - start);
}

TEST_F(DeviceTest, UploadWritesOneSentenceAndReadsNothing) {
  Connect();
  // 47.50205 degrees is 47 degrees and 0.50205 × 60 = 30.123 minutes, written as 4730.123. 8.20575
  // gives 00812.345. The altitude 1234.7 is truncated to 1234, not rounded.
  ASSERT_TRUE(device.WriteWaypoint("ABC", "", 47.50205, 8.20575, 1234.7));
  // The comment follows the ID after a space, and its comma becomes a space. -0.5 is written as
  // 0030.000,S and -5 as -005.
  ASSERT_TRUE(device.WriteWaypoint("SOUTH", "x,y", -0.5, -8.20575, -5));
  EXPECT_EQ(
      (std::vector<std::string>{"$PBRWPR,4730.123,N,00812.345,E,,ABC              ,1234*4F\r\n",
                                "$PBRWPR,0030.000,S,00812.345,W,,SOUTH x y        ,-005*4B\r\n"}),
      instrument.heard);
  EXPECT_EQ(100u, Now());  // the connect's settle time only: no read, no wait
  EXPECT_EQ(0, line.Calls(SerialCall::kRead));
}

TEST_F(DeviceTest, UploadFailsWhenTheSentenceIsNotWrittenWhole) {
  Connect();
  // Only the next write call fails.
  line.Fail(SerialCall::kWrite, line.Calls(SerialCall::kWrite) + 1);
  EXPECT_FALSE(device.WriteWaypoint("ABC", "", 47.0, 8.0, 0));
  EXPECT_TRUE(device.WriteWaypoint("ABC", "", 47.0, 8.0, 0));
  // A latitude of 91 is refused before anything is written, so the only sentence heard is the one
  // from the second call.
  EXPECT_FALSE(device.WriteWaypoint("ABC", "", 91.0, 8.0, 0));  // not sendable
  EXPECT_EQ(1u, instrument.heard.size());
}

}  // namespace
}  // namespace tv::varioport::test
