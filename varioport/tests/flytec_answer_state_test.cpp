// How an answer ended: whole, cut inside a line, over the cap of what it can
// hold (in bytes or in time), or absent; what each transfer keeps of it and
// what it returns.
#include <filesystem>
#include <string>

#include "fake_flytec.h"

namespace tv::varioport::test {
namespace {

const char kFlightLine[] = "$PBRTL,02,00,13.03.11,12:34:56,01:02:03*48\r\n";
const char kWaypointLine[] = "$PBRWPR,4730.123,N,00812.345,E,,TAKEOFF,1234*2E\r\n";
const char kIgcHead[] = "AXFL6030\r\nHFDTEDATE:130311,01\r\n";
const char kFix[] = "B1234564730123N00812345EA0123401300\r\n";
const char kIgcTail[] = "LXFLEND\r\nG0123456789ABCDEF\r\n";

std::string Repeat(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// The three transfers that read an answer, by what they keep of it.
enum class Kind { kFlights, kWaypoints, kTrack };

class AnswerStateTest : public DeviceTest {
 protected:
  void Give(Kind kind, const std::string& answer) {
    (kind == Kind::kFlights     ? instrument.flightList
     : kind == Kind::kWaypoints ? instrument.waypoints
                                : instrument.igc) = answer;
  }
  bool Transfer(Kind kind) {
    switch (kind) {
      case Kind::kFlights:
        return device.ReadFlightList();
      case Kind::kWaypoints:
        return device.ReadWaypoints(path.c_str());
      case Kind::kTrack:
        return device.DownloadTrack(path.c_str());
    }
    return false;
  }
  int32_t Kept(Kind kind) const {
    return kind == Kind::kFlights     ? device.FlightCount()
           : kind == Kind::kWaypoints ? device.WaypointCount()
                                      : device.FixCount();
  }
};

TEST_F(AnswerStateTest, EachTransferTellsHowItsAnswerEnded) {
  Connect();
  const std::string igc = std::string(kIgcHead) + kFix + kFix;
  struct Case {
    const char* name;
    Kind kind;
    std::string answer;
    bool result;
    int32_t kept;
    int32_t state;
  } cases[] = {
      {"whole flight list", Kind::kFlights, Repeat(kFlightLine, 2), true, 2,
       VARIOPORT_ANSWER_WHOLE},
      {"flight list cut inside a sentence", Kind::kFlights,
       Repeat(kFlightLine, 2) + "$PBRTL,02,02,01", true, 2, VARIOPORT_ANSWER_CUT},
      {"flight list cut inside a sentence after its line end", Kind::kFlights,
       Repeat(kFlightLine, 2) + "$PBRTL,02\r\n", true, 2, VARIOPORT_ANSWER_CUT},
      {"whole waypoint list", Kind::kWaypoints, Repeat(kWaypointLine, 2), true, 2,
       VARIOPORT_ANSWER_WHOLE},
      // The cut line would give an altitude of 12 m.
      {"waypoint list cut inside its altitude", Kind::kWaypoints,
       std::string(kWaypointLine) + "$PBRWPR,4730.123,N,00812.345,E,,LANDING,12", true, 1,
       VARIOPORT_ANSWER_CUT},
      {"whole track", Kind::kTrack, igc + kIgcTail, true, 2, VARIOPORT_ANSWER_WHOLE},
      {"track that stops after a fix", Kind::kTrack, igc, true, 2, VARIOPORT_ANSWER_CUT},
      {"track cut inside a fix's time", Kind::kTrack, igc + "B11131747", true, 2,
       VARIOPORT_ANSWER_CUT},
      // The cut line would give a fix 12 m high.
      {"track cut inside a fix's altitude", Kind::kTrack, igc + "B1113174730123N00812345EA012",
       true, 2, VARIOPORT_ANSWER_CUT},
      {"track cut in its header", Kind::kTrack, "AXFL6030\r\nHFDTE", false, 0,
       VARIOPORT_ANSWER_CUT},
      {"silent after the flight list request", Kind::kFlights, "", true, 0, VARIOPORT_ANSWER_NONE},
      {"silent after the waypoint list request", Kind::kWaypoints, "", true, 0,
       VARIOPORT_ANSWER_NONE},
      {"silent after the track request", Kind::kTrack, "", false, 0, VARIOPORT_ANSWER_NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Give(c.kind, c.answer);
    EXPECT_EQ(c.result, Transfer(c.kind));
    EXPECT_EQ(c.kept, Kept(c.kind));
    EXPECT_EQ(c.state, device.AnswerState());
    clock.SleepMs(5000);  // the line is quiet before the next case
  }
}

TEST_F(AnswerStateTest, NoAnswerBeforeTheFirstAndWithoutAPort) {
  EXPECT_EQ(VARIOPORT_ANSWER_NONE, device.AnswerState());
  Connect();
  instrument.flightList = kFlightLine;
  ASSERT_TRUE(device.ReadFlightList());
  ASSERT_EQ(VARIOPORT_ANSWER_WHOLE, device.AnswerState());
  EXPECT_FALSE(device.DownloadSpecifiedTrack(VARIOPORT_MAX_FLIGHT_NO + 1, path.c_str()));
  EXPECT_EQ(VARIOPORT_ANSWER_NONE, device.AnswerState());  // nothing was asked

  ASSERT_TRUE(device.ReadFlightList());
  ASSERT_TRUE(device.Identify());
  EXPECT_EQ(VARIOPORT_ANSWER_WHOLE, device.AnswerState());
  device.Port().Close();
  EXPECT_FALSE(device.ReadWaypoints(path.c_str()));
  EXPECT_EQ(VARIOPORT_ANSWER_NONE, device.AnswerState());
}

TEST_F(AnswerStateTest, FullListsOfTheMostTheyCanHoldAreWhole) {
  Connect();
  instrument.flightList = Repeat(kFlightLine, VARIOPORT_MAX_FLIGHTS);
  EXPECT_TRUE(device.ReadFlightList());
  EXPECT_EQ(VARIOPORT_MAX_FLIGHTS, device.FlightCount());
  EXPECT_EQ(VARIOPORT_ANSWER_WHOLE, device.AnswerState());

  // Waypoint lines as long as a list line is read.
  const std::string longLine =
      "$PBRWPR,4730.123,N,00812.345,E,," + std::string(128 - 32 - 10, 'N') + ",1234*2E\r\n";
  ASSERT_EQ(size_t{FlytecDevice::kMaxWaypointLineBytes}, longLine.size());
  instrument.waypoints = Repeat(longLine, VARIOPORT_MAX_WAYPOINTS);
  EXPECT_TRUE(device.ReadWaypoints(path.c_str()));
  EXPECT_EQ(VARIOPORT_MAX_WAYPOINTS, device.WaypointCount());
  EXPECT_EQ(VARIOPORT_ANSWER_WHOLE, device.AnswerState());
}

// An instrument that never stops sending: each transfer ends once its
// answer is over what it can hold, fails, keeps what fitted and says why.
TEST_F(AnswerStateTest, EndlessAnswerEndsOverItsCap) {
  Connect();
  // The flood comes in bursts at the line's average speed.
  instrument.usPerByte = 0;
  struct Case {
    const char* name;
    Kind kind;
    std::string answer;  // sent first, then `flood` without end
    std::string flood;
    int64_t cap;
    int32_t kept;
  } cases[] = {
      {"flight list", Kind::kFlights, "", Repeat(kFlightLine, 10), FlytecDevice::kFlightListCap,
       VARIOPORT_MAX_FLIGHTS},
      // Short lines: the cap in bytes holds more than the most a list holds.
      {"waypoint list", Kind::kWaypoints, "", Repeat(kWaypointLine, 10),
       FlytecDevice::kWaypointListCap, VARIOPORT_MAX_WAYPOINTS},
      {"track", Kind::kTrack, kIgcHead, Repeat(kFix, 100), FlytecDevice::kTrackCap,
       VARIOPORT_MAX_TRACK_FIXES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Give(c.kind, c.answer);
    instrument.flood = c.flood;
    instrument.floodGapMs = static_cast<uint32_t>(c.flood.size() * 10 * 1000 / VARIOPORT_BAUD);
    const uint64_t start = Now();
    EXPECT_FALSE(Transfer(c.kind));
    EXPECT_EQ(VARIOPORT_ANSWER_OVER_CAP, device.AnswerState());
    EXPECT_EQ(c.kept, Kept(c.kind));  // the most it holds
    if (c.kind != Kind::kFlights) {
      EXPECT_EQ(static_cast<uintmax_t>(c.cap), std::filesystem::file_size(path));
    }
    // Bytes arrive at the line's speed: the cap ends it well within its time.
    EXPECT_LT(Now() - start, FlytecDevice::AnswerTimeLimitMs(c.cap));
    line.OnStarved({});
    line.Discard();
  }
}

// An instrument that sends without end, but slowly: each block arrives
// within its read timeout. The transfer ends at its answer's time limit.
TEST_F(AnswerStateTest, EndlessSlowAnswerEndsAtItsTimeLimit) {
  Connect();
  struct Case {
    const char* name;
    Kind kind;
    std::string flood;
    uint32_t gapMs;  // within the block's read timeout
    int64_t cap;
  } cases[] = {
      {"flight list", Kind::kFlights, kFlightLine, 600, FlytecDevice::kFlightListCap},
      {"waypoint list", Kind::kWaypoints, Repeat(kWaypointLine, 3), 1400,
       FlytecDevice::kWaypointListCap},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Give(c.kind, "");
    instrument.flood = c.flood;
    instrument.floodGapMs = c.gapMs;
    const uint64_t start = Now();
    EXPECT_FALSE(Transfer(c.kind));
    EXPECT_EQ(VARIOPORT_ANSWER_OVER_CAP, device.AnswerState());
    EXPECT_GT(Kept(c.kind), 0);
    const uint64_t limit = FlytecDevice::AnswerTimeLimitMs(c.cap);
    EXPECT_GE(Now() - start, limit);
    EXPECT_LE(Now() - start, limit + FlytecDevice::kRequestSettleMs + 2 * c.gapMs);
    line.OnStarved({});
    line.Discard();
  }
}

}  // namespace
}  // namespace tv::varioport::test
