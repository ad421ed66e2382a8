// End to end: FlytecDevice over the real termios port against the
// instrument simulator on a pseudo-terminal, in real time. Flights come
// back fix for fix (the real flights of the shared data among them),
// uploaded waypoints arrive, and a silent or misbehaving instrument ends
// each transfer within the protocol's timeouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flytec_device.h"
#include "flytec_sim/flytec_sim.h"
#include "sim_pty/served.h"
#include "tv/platform.h"
#include "tv/testsupport.h"

namespace tv::varioport {
namespace {

using flytec_sim::FlytecSim;
using flytec_sim::SimConfig;
using Clock = std::chrono::steady_clock;

// The simulator is mapped to this port number, and Connect opens the same number.
constexpr int32_t kPort = 8;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A fix as the test reads it from the IGC text itself.
struct Fix {
  double latitude, longitude, altitude;
  // The values come from the day of the first date line plus the seconds of the record's own
  // clock.
  int64_t time;  // Unix UTC seconds
};

// There is no bounds check. Callers pass only positions inside a line already known to be at least
// 35 bytes long.
bool Digits(const std::string& s, size_t pos, size_t n) {
  for (size_t i = pos; i < pos + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
  }
  return true;
}

int Number(const std::string& s, size_t pos, size_t n) {
  return std::atoi(s.substr(pos, n).c_str());
}

// The fixes an instrument holding this IGC text sends: its B records of 35
// bytes or more, dated by its first date line and rolled over midnight.
std::vector<Fix> ExpectedFixes(const std::string& text) {
  // `day` stays -1 until a date line has been read, and `previous` stays -1 until the first B
  // record.
  std::vector<Fix> fixes;
  int64_t day = -1;
  int previous = -1;
  size_t from = 0;
  while (from < text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(from, end - from);
    from = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Only the first date line counts. Later HFDTE lines fall through to the B-record test and are
    // skipped there.
    if (day < 0 && line.rfind("HFDTE", 0) == 0) {
      // Both forms hold DDMMYY after the prefix. "HFDTEDATE:311220" gives day 31, month 12 and
      // year 2000 + 20, which is 18627 days since the epoch.
      const size_t at = line.rfind("HFDTEDATE:", 0) == 0 ? 10 : 5;
      using namespace std::chrono;
      const year_month_day date{year(2000 + Number(line, at + 4, 2)),
                                month(static_cast<unsigned>(Number(line, at + 2, 2))),
                                std::chrono::day(static_cast<unsigned>(Number(line, at, 2)))};
      day = sys_days(date).time_since_epoch().count();
      continue;
    }
    // In a B record, time is at bytes 1–6 and latitude digits at 7–13 with the hemisphere at 14.
    // Longitude digits sit at 15–22 with the hemisphere at 23, and pressure altitude at 25–29. The
    // two digit checks cover time, latitude and longitude.
    if (line.size() < 35 || line[0] != 'B' || !Digits(line, 1, 13) || !Digits(line, 15, 8)) {
      continue;
    }
    const int second = Number(line, 1, 2) * 3600 + Number(line, 3, 2) * 60 + Number(line, 5, 2);
    // A backward jump of more than 12 hours, such as 86399 to 0, is taken as passing midnight and
    // starts the next day.
    if (previous >= 0 && previous - second > 43200) ++day;
    previous = second;
    auto degrees = [&](size_t at, size_t width, char negative) {
      // For latitude (at 7, width 2) the degrees are at 7–8, whole minutes at 9–10, thousandths of
      // a minute at 11–13 and the hemisphere at 14. Minutes are then scaled by 1/60.
      const double v = (Number(line, at + width + 2, 3) * 0.001 + Number(line, at + width, 2)) *
                           0.016666666666666666 +
                       Number(line, at, width);
      return line[at + width + 5] == negative ? -v : v;
    };
    fixes.push_back({degrees(7, 2, 'S'), degrees(15, 3, 'W'),
                     std::strtod(line.substr(25, 5).c_str(), nullptr),
                     std::max<int64_t>(day, 0) * 86400 + second});
  }
  return fixes;
}

void ExpectSameFixes(const FlytecDevice& device, const std::vector<Fix>& expected) {
  // ASSERTs stop at the first mismatch. Times and altitudes must match exactly, and angles to
  // 1e-12.
  ASSERT_EQ(static_cast<int32_t>(expected.size()), device.FixCount());
  for (size_t i = 0; i < expected.size(); ++i) {
    const TrackFix& got = device.Fixes()[i];
    ASSERT_EQ(expected[i].time, got.time) << "fix " << i;
    ASSERT_NEAR(expected[i].latitude, got.latitude, 1e-12) << "fix " << i;
    ASSERT_NEAR(expected[i].longitude, got.longitude, 1e-12) << "fix " << i;
    ASSERT_EQ(expected[i].altitude, got.altitude) << "fix " << i;
  }
}

// `n` fixes a second apart from 23:57:30 UTC on 31 December 2020, across
// midnight and the year's end, with the long date line.
std::string MidnightFlight(int n) {
  std::string igc = "AXXX001\r\nHFDTEDATE:311220,01\r\n";
  char line[48];
  for (int i = 0; i < n; ++i) {
    // 86250 is 23:57:30, and the modulo wraps to 0 at fix 150. The latitude is 45 degrees S plus
    // i·7 thousandths of a minute, and the longitude 170 degrees W plus i·11. The pressure
    // altitude is 900 + i.
    const int s = (86250 + i) % 86400;
    std::snprintf(line, sizeof line, "B%02d%02d%02d%02d%05dS%03d%05dWA%05d01050\r\n", s / 3600,
                  s / 60 % 60, s % 60, 45, i * 7 % 60000, 170, i * 11 % 60000, 900 + i);
    igc += line;
  }
  return igc;
}

std::string Name(const std::string& path) {
  // A path the data lookup did not find is empty and gives an empty name, so it matches no file.
  return path.empty() ? std::string() : std::filesystem::path(path).filename().string();
}

// The simulator serving on a thread, mapped to port kPort, and a device
// object on the real port.
class SimTest : public ::testing::Test {
 protected:
  void Serve(SimConfig config) {
    served = std::make_unique<sim::Served<FlytecSim>>(std::move(config), kPort);
    // An ASSERT here leaves only Serve itself, so the calling test goes on.
    ASSERT_TRUE(served->ok()) << served->error();
    ASSERT_TRUE(device.Connect(kPort));
  }
  void TearDown() override {
    // The port is closed before the simulator thread is destroyed. The cases test also calls this
    // between its cases so that each can Serve afresh.
    device.Port().Close();
    served.reset();
  }

  std::unique_ptr<sim::Served<FlytecSim>> served;
  FlytecDevice device;
  tv::test::TempDir dir;
  // Every download and waypoint read writes to this one file in the temporary directory.
  std::string path = dir.file("nme0001");
};

TEST_F(SimTest, FlightsComeBackFixForFixAtTheInstrumentsSpeed) {
  const std::string older = MidnightFlight(40);
  const std::string newer = MidnightFlight(200);
  SimConfig config;
  // The newer flight is listed first, so index 0 is the newest and index 1 the older one.
  config.flights = {flytec_sim::MakeFlight(newer), flytec_sim::MakeFlight(older)};
  Serve(std::move(config));
  EXPECT_TRUE(device.Identify());

  ASSERT_TRUE(device.ReadFlightList());
  ASSERT_EQ(2, device.FlightCount());
  int16_t f[9];
  ASSERT_TRUE(device.FlightProp(1, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7], &f[8]));
  // The values are the two-digit date and start time from the older flight's date line and first
  // fix, then 39 seconds from its first to its 40th fix.
  EXPECT_EQ((std::vector<int16_t>{20, 12, 31, 23, 57, 30, 0, 0, 39}),
            std::vector<int16_t>(f, f + 9));

  ASSERT_TRUE(device.DownloadTrack(path.c_str()));  // the newest
  ExpectSameFixes(device, ExpectedFixes(newer));
  // 86250 + 150 = 86400, so fix 150 is the next day's midnight: 18628 × 86400.
  EXPECT_EQ(1609459200, device.Fixes()[150].time);  // 2021-01-01 00:00:00 UTC
  EXPECT_EQ("Thu Dec 31 23:57:30 2020\n", device.TrackNameText());
  ASSERT_TRUE(device.DownloadSpecifiedTrack(1, path.c_str()));
  ExpectSameFixes(device, ExpectedFixes(older));
}

TEST_F(SimTest, RealFlightsComeBackFixForFix) {
  tv::test::DataFiles data;
  // The flights that cross midnight UTC must be among them.
  const std::vector<std::string> midnight = {Name(data.Find("igc/2016-11-08-xcs-aaa-02.igc")),
                                             Name(data.Find("igc/new_zealand.igc"))};
  // The flights are loaded in this order, so file i is flight i on the instrument.
  std::vector<std::string> files = tv::test::SharedDataFiles("igc", ".igc");
  SimConfig config;
  config.paced = false;  // megabytes: the wire's pace would take minutes
  std::vector<std::string> texts;
  for (const std::string& file : files) {
    texts.push_back(tv::test::ReadFile(file));
    config.flights.push_back(flytec_sim::MakeFlight(texts.back()));
  }
  Serve(std::move(config));
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i]);
    const std::vector<Fix> expected = ExpectedFixes(texts[i]);
    // A download succeeds only when the file yields at least one fix.
    EXPECT_EQ(!expected.empty(),
              device.DownloadSpecifiedTrack(static_cast<int32_t>(i), path.c_str()));
    ExpectSameFixes(device, expected);
    if (std::find(midnight.begin(), midnight.end(), Name(files[i])) != midnight.end()) {
      ASSERT_FALSE(expected.empty());
      EXPECT_GT(expected.back().time - expected.front().time, 0);
      // The last fix is later in absolute time but earlier in its day, which shows a day was
      // crossed.
      EXPECT_LT(expected.back().time % 86400, expected.front().time % 86400);  // a new day
    }
  }
  // The skip comes after all the checks, so the files that were found are still tested.
  TV_SKIP_IF_ANY_MISSING(data);
}

TEST_F(SimTest, UploadedWaypointsArriveAndListBack) {
  SimConfig config;
  config.misbehave.busyMs = 150;  // holds the host with XOFF after each one
  Serve(std::move(config));
  struct Sent {
    const char* id;
    const char* comment;
    double latitude, longitude, altitude;
    const char* sentence;
  } sent[] = {
      {"ABC", "", 47.50205, 8.20575, 1234.7,
       "$PBRWPR,4730.123,N,00812.345,E,,ABC              ,1234*4F"},
      {"EQUATOR", "s", -0.5, -0.25, -5,
       "$PBRWPR,0030.000,S,00015.000,W,,EQUATOR s        ,-005*08"},
      {"A,B*C", "$!\\^~", 1, 2, 3, "$PBRWPR,0100.000,N,00200.000,E,,A B C            ,0003*42"},
  };
  const auto start = Clock::now();
  for (const Sent& s : sent) {
    EXPECT_TRUE(device.WriteWaypoint(s.id, s.comment, s.latitude, s.longitude, s.altitude));
  }
  ASSERT_TRUE(device.ReadWaypoints(path.c_str()));  // it follows the last upload
  // The three uploads, each held for 150 ms, must have taken longer than two such holds.
  EXPECT_GT(SecondsSince(start), 2 * 0.15);         // the host was held
  const std::vector<flytec_sim::Upload> uploads = served->sim().Uploads();
  ASSERT_EQ(3u, uploads.size());
  for (size_t i = 0; i < 3; ++i) {
    // The recorded sentences end at the checksum, without the line ending.
    EXPECT_EQ(sent[i].sentence, uploads[i].sentence);
    EXPECT_TRUE(uploads[i].checksumOk);
  }
  // Nothing the host sent is left unread by the simulator.
  EXPECT_EQ(0, served->sim().HeldBytes());
  ASSERT_EQ(3, device.WaypointCount());
  char name[128];
  ASSERT_TRUE(device.WaypointName(1, name, sizeof name));
  EXPECT_STREQ("EQUATOR s        ", name);
  double lat = 0, lon = 0, alt = 0;
  ASSERT_TRUE(device.WaypointPosition(1, &lat, &lon, &alt));
  EXPECT_NEAR(-0.5, lat, 1e-12);
  EXPECT_NEAR(-0.25, lon, 1e-12);
  EXPECT_EQ(-5.0, alt);
}

TEST_F(SimTest, SilenceEndsEachTransferWithinItsTimeouts) {
  SimConfig config;
  config.flights = {flytec_sim::MakeFlight(MidnightFlight(10))};
  config.misbehave.silent = true;
  Serve(std::move(config));
  struct Call {
    const char* name;
    std::function<bool()> run;
    bool result;
    // For identify the expected time is 2.76, for the flight list 0.74, and for track and
    // waypoints 1.58. The silent flight list and waypoint reads still succeed, with empty results.
    double seconds;  // the settle time and one block's timeout
  } calls[] = {
      {"identify", [&] { return device.Identify(); }, false, 2.76},
      {"flight list", [&] { return device.ReadFlightList(); }, true, 0.74},
      {"track", [&] { return device.DownloadTrack(path.c_str()); }, false, 1.58},
      {"waypoints", [&] { return device.ReadWaypoints(path.c_str()); }, true, 1.58},
  };
  for (const Call& c : calls) {
    SCOPED_TRACE(c.name);
    const auto start = Clock::now();
    EXPECT_EQ(c.result, c.run());
    // The window is 10 ms early to 0.5 s late, to allow for scheduling on the real port.
    EXPECT_GE(SecondsSince(start), c.seconds - 0.01);
    EXPECT_LT(SecondsSince(start), c.seconds + 0.5);
  }
  EXPECT_EQ(0, device.FlightCount());
  EXPECT_EQ(0, device.FixCount());
  EXPECT_EQ(0, device.WaypointCount());
}

TEST_F(SimTest, CutAndPausedAnswersKeepWhatCameBeforeTheBreak) {
  const std::string igc = MidnightFlight(100);
  const flytec_sim::SimFlight flight = flytec_sim::MakeFlight(igc);
  // B235810 is 86290 seconds, fix index 40. The fixes before it are the 40 whole ones.
  const size_t fourtieth = flight.igc.find("B235810");  // the 41st fix's record
  ASSERT_NE(std::string::npos, fourtieth);
  struct Case {
    const char* name;
    flytec_sim::Misbehaviour misbehave;
    int32_t fixes;
    int32_t state;
  } cases[] = {
      {"cut short", {false, static_cast<int64_t>(fourtieth) + 20}, 40, VARIOPORT_ANSWER_CUT},
      {"a pause longer than a block's timeout",
       {false, -1, static_cast<int64_t>(fourtieth), 2500},
       40,
       VARIOPORT_ANSWER_CUT},
      {"a pause within a block's timeout",
       {false, -1, static_cast<int64_t>(fourtieth), 800},
       100,
       VARIOPORT_ANSWER_WHOLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimConfig config;
    config.flights = {flight};
    config.misbehave = c.misbehave;
    Serve(std::move(config));
    EXPECT_TRUE(device.DownloadTrack(path.c_str()));
    EXPECT_EQ(c.fixes, device.FixCount());
    EXPECT_EQ(c.state, device.AnswerState());
    // The simulator and port are released so that the next case's Serve can map kPort again.
    TearDown();
  }
}

TEST_F(SimTest, EndlessFlightListEndsOverItsCap) {
  SimConfig config;
  config.flights = {flytec_sim::MakeFlight(MidnightFlight(10))};
  config.misbehave.flood = true;
  Serve(std::move(config));
  const auto start = Clock::now();
  // The flooded list fails but keeps exactly the cap's worth of flights.
  EXPECT_FALSE(device.ReadFlightList());
  EXPECT_EQ(VARIOPORT_MAX_FLIGHTS, device.FlightCount());
  EXPECT_EQ(VARIOPORT_ANSWER_OVER_CAP, device.AnswerState());
  // One more sentence than the list holds, at the line's speed.
  const double wire = (VARIOPORT_MAX_FLIGHTS + 1) * 44 * 10.0 / VARIOPORT_BAUD;
  // The limit is one second beyond the wire time of the 101 sentences. Reading must therefore stop
  // right after the cap, not run on with the flood.
  EXPECT_LT(SecondsSince(start), wire + 1.0);
}

}  // namespace
}  // namespace tv::varioport
