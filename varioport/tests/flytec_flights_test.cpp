// FlytecDevice on the fake serial line: identify, the flight list and both
// track downloads, their timing on the virtual clock, their progress
// events, and transfers that fail.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fake_flytec.h"
#include "flytec_sentence.h"

namespace tv::varioport::test {
namespace {

using tv::test::SerialCall;

constexpr int32_t kUnix20110313 = 1299974400;  // 2011-03-13 00:00:00 UTC
// Read timeouts of a block: 10 ms a byte and 200 ms.
constexpr uint64_t kListBlockMs = 44 * 10 + 200;
constexpr uint64_t kFileBlockMs = 128 * 10 + 200;
constexpr uint64_t kIdentifyMs = 256 * 10 + 200;

const char kFlightList[] =
    "$PBRTL,02,00,13.03.11,12:34:56,01:02:03*48\r\n"
    "$PBRTL,02,01,02.01.11,09:00:00,00:30:00*4C\r\n";

// An IGC text as the instrument sends it, across midnight UTC.
const char kIgc[] =
    "AXFL6030 SN01234 SW1.32\r\n"
    "HFDTEDATE:130311,01\r\n"
    "HFPLTPILOT:Test Pilot\r\n"
    "B2359584730123N00812345EA0123401300\r\n"
    "B2359594730124N00812346EA0123501300\r\n"
    "B0000004730125S00812347WA0123601300\r\n"
    "B0000014730126N00812348EA0123701300\r\n"
    "G0123456789ABCDEF\r\n";

TEST_F(DeviceTest, EveryTransferFailsOnAClosedPortWithoutWriting) {
  EXPECT_FALSE(device.Identify());
  EXPECT_FALSE(device.ReadFlightList());
  EXPECT_FALSE(device.DownloadTrack(path.c_str()));
  EXPECT_FALSE(device.DownloadSpecifiedTrack(1, path.c_str()));
  EXPECT_FALSE(device.ReadWaypoints(path.c_str()));
  EXPECT_FALSE(device.WriteWaypoint("ABC", "", 47.0, 8.0, 1000.0));
  EXPECT_TRUE(line.Writes().empty());
  EXPECT_EQ(0u, Now());  // at once
  EXPECT_EQ(0, device.FlightCount());
  EXPECT_EQ(0, device.FixCount());
  EXPECT_EQ(0, device.WaypointCount());
}

TEST_F(DeviceTest, ConnectOpensAt57600WithXonXoffAndReopens) {
  Connect();
  EXPECT_EQ(57600, line.Baud());
  EXPECT_EQ(VARIOPORT_BAUD, line.Baud());
  EXPECT_TRUE(line.OutputFlowControl());
  Connect();  // a second connect closes the first and opens again
  EXPECT_EQ(2, line.Opens());
  EXPECT_TRUE(device.Port().IsOpen());
}

TEST_F(DeviceTest, IdentifyIsTrueWhenAnyByteAnswers) {
  Connect();
  EXPECT_TRUE(device.Identify());
  EXPECT_EQ(std::vector<std::string>{"$PBRSNP,*21\r\n"}, instrument.heard);

  instrument.silent = true;
  const uint64_t start = Now();
  EXPECT_FALSE(device.Identify());
  EXPECT_EQ(kIdentifyMs, Now() - start);  // one read, no wait before it
}

TEST_F(DeviceTest, FlightListTakesEveryWholeSentence) {
  Connect();
  EXPECT_EQ(0, device.FlightCount());
  instrument.flightList = std::string(kFlightList) + "$PBRTL,02,02,01";  // and a cut one
  const uint64_t start = Now();
  ASSERT_TRUE(device.ReadFlightList());
  EXPECT_EQ(std::vector<std::string>{"$PBRTL,*74\r\n"}, instrument.heard);
  ASSERT_EQ(2, device.FlightCount());
  int16_t f[9];
  ASSERT_TRUE(device.FlightProp(1, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7], &f[8]));
  EXPECT_EQ((std::vector<int16_t>{11, 1, 2, 9, 0, 0, 0, 30, 0}), std::vector<int16_t>(f, f + 9));
  std::fill(f, f + 9, -7);
  EXPECT_FALSE(device.FlightProp(2, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7], &f[8]));
  EXPECT_FALSE(
      device.FlightProp(-1, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7], &f[8]));
  EXPECT_TRUE(std::all_of(f, f + 9, [](int16_t v) { return v == -7; }));  // untouched
  // The answer arrived within the settle time; the short block then waits
  // out its timeout.
  EXPECT_EQ(100 + kListBlockMs, Now() - start);
}

TEST_F(DeviceTest, SilentInstrumentGivesAnEmptyFlightList) {
  Connect();
  instrument.flightList = kFlightList;
  ASSERT_TRUE(device.ReadFlightList());
  instrument.silent = true;
  const uint64_t start = Now();
  EXPECT_TRUE(device.ReadFlightList());
  EXPECT_EQ(0, device.FlightCount());
  EXPECT_EQ(100 + kListBlockMs, Now() - start);
}

TEST_F(DeviceTest, TrackDownloadParsesTheFixesAcrossMidnight) {
  Connect();
  instrument.igc = kIgc;
  ASSERT_TRUE(device.DownloadTrack(path.c_str()));
  EXPECT_EQ(std::vector<std::string>{"$PBRIGC,*21\r\n"}, instrument.heard);
  EXPECT_EQ(kIgc, tv::test::ReadFile(path));  // the raw text stays in the file
  ASSERT_EQ(4, device.FixCount());
  const int32_t times[] = {86398, 86399, 86400, 86401};
  for (int32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    double lat = 0, lon = 0, alt = 0;
    int32_t ts = 0;
    ASSERT_TRUE(device.FixData(i, &lat, &lon, &alt, &ts));
    EXPECT_EQ(kUnix20110313 + times[i], ts);
    EXPECT_EQ(1234.0 + i, alt);
    EXPECT_NEAR((i == 2 ? -1 : 1) * (47.50205 + i * 0.001 / 60), lat, 1e-9);
    EXPECT_NEAR((i == 2 ? -1 : 1) * (8.20575 + i * 0.001 / 60), lon, 1e-9);
  }
  double untouched = -1;
  int32_t ts = -1;
  EXPECT_FALSE(device.FixData(4, &untouched, &untouched, &untouched, &ts));
  EXPECT_FALSE(device.FixData(-1, &untouched, &untouched, &untouched, &ts));
  EXPECT_EQ(-1.0, untouched);
  EXPECT_EQ(-1, ts);
  EXPECT_EQ("Sun Mar 13 23:59:58 2011\n", device.TrackNameText());
}

// The events a download of `text` fires: the line feeds received after
// each block read (the last one short), then (0, 0).
std::vector<std::pair<int32_t, int32_t>> ExpectedProgress(const std::string& text) {
  constexpr size_t kBlock = VARIOPORT_PROGRESS_BLOCK;
  static_assert(kBlock == 128);
  std::vector<std::pair<int32_t, int32_t>> events;
  for (size_t end = 0;; end += kBlock) {
    const size_t upTo = std::min(end + kBlock, text.size());
    events.emplace_back(std::count(text.begin(), text.begin() + upTo, '\n'), 0);
    if (end + kBlock > text.size()) break;
  }
  events.emplace_back(0, 0);
  return events;
}

TEST_F(DeviceTest, ReceivingCountsLineFeedsAfterEveryBlock) {
  Connect();
  for (const std::string& text :
       {std::string(kIgc), std::string(kIgc) + std::string(kIgc) + std::string(kIgc),
        std::string(127, 'x') + "\n", std::string()}) {
    SCOPED_TRACE(text.size());
    instrument.igc = text;
    progress.clear();
    device.DownloadTrack(path.c_str());
    EXPECT_EQ(ExpectedProgress(text), progress);
  }
}

TEST_F(DeviceTest, AnswerOfExactlyOneBlockNeedsASecondRead) {
  Connect();
  instrument.igc = std::string(127, 'x') + "\n";
  const uint64_t start = Now();
  device.DownloadTrack(path.c_str());
  EXPECT_EQ(3u, progress.size());  // two reads and the end
  // The block arrived within the settle time: the first read takes it at
  // once, the second waits out its timeout.
  EXPECT_EQ(100 + kFileBlockMs, Now() - start);
}

TEST_F(DeviceTest, NumberedDownloadSendsTheNumberedRequest) {
  Connect();
  instrument.igc = kIgc;
  ASSERT_TRUE(device.DownloadSpecifiedTrack(5, path.c_str()));
  EXPECT_EQ(std::vector<std::string>{"$PBRTR,05,*43\r\n"}, instrument.heard);
  EXPECT_EQ(4, device.FixCount());
  EXPECT_FALSE(device.DownloadSpecifiedTrack(-1, path.c_str()));
  EXPECT_FALSE(device.DownloadSpecifiedTrack(100, path.c_str()));
  EXPECT_EQ(1u, instrument.heard.size());  // those were not sent
}

TEST_F(DeviceTest, SilentInstrumentFailsTheDownloadAfterOneBlockTimeout) {
  Connect();
  instrument.igc = kIgc;
  ASSERT_TRUE(device.DownloadTrack(path.c_str()));
  instrument.silent = true;
  const uint64_t start = Now();
  EXPECT_FALSE(device.DownloadTrack(path.c_str()));
  EXPECT_EQ(100 + kFileBlockMs, Now() - start);
  EXPECT_EQ(0, device.FixCount());
  EXPECT_EQ("", device.TrackNameText());
  EXPECT_EQ("", tv::test::ReadFile(path));
}

TEST_F(DeviceTest, PauseLongerThanABlockTimeoutCutsTheAnswer) {
  Connect();
  const std::string igc = kIgc;
  instrument.igc = igc;
  instrument.pauseAt = igc.find("B0000004") + 10;  // inside the third fix
  instrument.pauseMs = 2000;
  ASSERT_TRUE(device.DownloadTrack(path.c_str()));
  EXPECT_EQ(2, device.FixCount());  // the cut line holds no fix
  EXPECT_EQ(igc.substr(0, instrument.pauseAt), tv::test::ReadFile(path));

  // The rest of that answer arrives later; it is not taken for the next one.
  clock.SleepMs(3000);
  instrument.pauseAt = std::string::npos;
  instrument.flightList = kFlightList;
  ASSERT_TRUE(device.ReadFlightList());
  EXPECT_EQ(2, device.FlightCount());
  int16_t yy = 0;
  ASSERT_TRUE(device.FlightProp(0, &yy, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr));
  EXPECT_EQ(11, yy);
}

TEST_F(DeviceTest, ShorterPauseKeepsTheAnswerWhole) {
  Connect();
  instrument.igc = kIgc;
  instrument.pauseAt = std::string(kIgc).find("B0000004") + 10;
  instrument.pauseMs = 1000;  // within the block's timeout
  ASSERT_TRUE(device.DownloadTrack(path.c_str()));
  EXPECT_EQ(4, device.FixCount());
}

TEST_F(DeviceTest, TemporaryFileThatCannotBeWrittenOrReadFailsTheTransfer) {
  Connect();
  instrument.igc = kIgc;
  instrument.waypoints = "$PBRWPR,4730.123,N,00812.345,E,,TAKEOFF,1234*2E\r\n";
  struct Case {
    const char* name;
    std::string path;
    bool sent;  // the request went out before the failure
    std::function<void(const std::string&)> onRequest;
  };
  const std::string replaced = dir.file("replaced");
  const Case cases[] = {
      {"folder missing", dir.file("missing/nme0002"), false, {}},
      {"a folder, not a file", dir.path().string(), false, {}},
      {"device full", "/dev/full", true, {}},
      {"gone before it is read back", replaced, true,
       [&](const std::string&) {
         std::filesystem::remove(replaced);
         std::filesystem::create_directory(replaced);
       }},
  };
  for (const Case& c : cases) {
    for (bool waypoints : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (waypoints ? ", waypoints" : ", track"));
      // A transfer that worked leaves data that a failed one must not leave.
      instrument.onRequest = {};
      ASSERT_TRUE(device.DownloadTrack(path.c_str()));
      ASSERT_TRUE(device.ReadWaypoints(path.c_str()));
      std::filesystem::remove_all(replaced);
      instrument.heard.clear();
      instrument.onRequest = c.onRequest;
      if (waypoints) {
        EXPECT_FALSE(device.ReadWaypoints(c.path.c_str()));
        EXPECT_EQ(0, device.WaypointCount());
      } else {
        EXPECT_FALSE(device.DownloadTrack(c.path.c_str()));
        EXPECT_EQ(0, device.FixCount());
      }
      EXPECT_EQ(c.sent ? 1u : 0u, instrument.heard.size());
    }
  }
  std::filesystem::remove_all(replaced);
}

TEST_F(DeviceTest, FailedRequestWriteFailsTheTransfer) {
  Connect();
  instrument.flightList = kFlightList;
  line.Fail(SerialCall::kWrite, line.Calls(SerialCall::kWrite) + 1, 3);
  EXPECT_FALSE(device.ReadFlightList());
  EXPECT_FALSE(device.DownloadTrack(path.c_str()));
  EXPECT_FALSE(device.Identify());
}

}  // namespace
}  // namespace tv::varioport::test
