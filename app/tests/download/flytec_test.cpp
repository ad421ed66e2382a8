// tavrel download flytec and tavrel upload flytec against the instrument
// simulator serving on a thread of the test: the flight list, flights that
// come back fix for fix (across midnight UTC too), waypoints both ways, and
// a silent or absent instrument, each a one-line message within 15 seconds
// and no file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "flytec_sim/flytec_sim.h"
#include "sim_process.h"
#include "sim_pty/served.h"
#include "tv/testsupport.h"

namespace tavrel::test {
namespace {

using flytec_sim::SimConfig;

// A failure ends within this many seconds.
constexpr double kFailureSeconds = 15;
// Ctrl-C comes this long after tavrel started: inside the transfer.
constexpr int kInterruptAfterMs = 1500;

// `n` fixes a second apart from `startSecond` UTC on the day of `dateLine`,
// crossing midnight when they run past it.
std::string Flight(const std::string& dateLine, int startSecond, int n) {
  std::string igc = "AXXX001\r\n" + dateLine + "\r\n";
  for (int i = 0; i < n; ++i) {
    const int s = (startSecond + i) % 86400;
    char line[96];
    std::snprintf(line, sizeof line, "B%02d%02d%02d%02d%05dN%03d%05dEA%05d%05d\r\n", s / 3600,
                  s / 60 % 60, s % 60, 46, 1000 + i * 7, 7, 2000 + i * 11, 900 + i, 950 + i);
    igc += line;
  }
  return igc;
}

// The time, position and pressure altitude of each B record: its first 30
// columns, whatever follows them.
std::vector<std::string> BRecords(const std::string& igc) {
  std::vector<std::string> records;
  size_t at = 0;
  while ((at = igc.find("\nB", at)) != std::string::npos) {
    records.push_back(igc.substr(at + 1, 30));
    at += 2;
  }
  return records;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// The simulator serving on a thread.
class Instrument : public sim::Served<flytec_sim::FlytecSim> {
 public:
  explicit Instrument(SimConfig config) : sim::Served<flytec_sim::FlytecSim>(std::move(config)) {
    EXPECT_TRUE(ok()) << error();
  }
  // The waypoint sentences received, once `count` have come or a second
  // has passed: the host's last bytes may still be on their way when it
  // ends.
  std::vector<flytec_sim::Upload> Uploads(size_t count) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (sim().Uploads().size() < count && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return sim().Uploads();
  }
};

class FlytecTest : public ::testing::Test {
 protected:
  RunResult Run(const std::string& args) { return Tavrel(args, data_); }
  tv::test::TempDir dir_;
  std::string data_ = dir_.file("data");
};

const std::string kNewer = Flight("HFDTEDATE:311220,01", 86400 - 90, 200);  // across midnight
const std::string kOlder = Flight("HFDTE120519", 9 * 3600, 30);

TEST_F(FlytecTest, ListsTheFlightsAndBringsEachHomeFixForFix) {
  SimConfig config;
  config.flights = {flytec_sim::MakeFlight(kNewer), flytec_sim::MakeFlight(kOlder)};
  Instrument instrument(std::move(config));
  const std::string device = " --device " + instrument.device();

  const RunResult list = Run("download flytec" + device + " --list");
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out,
            "0  2020-12-31  23:58:30  00:03:19\n"
            "1  2019-05-12  09:00:00  00:00:29\n");

  struct Case {
    std::string flight;  // the option, "" for the current flight
    std::string out;
    const std::string* igc;
    std::string said;
  } cases[] = {
      {"--flight 1", "older.igc", &kOlder, "30 fixes of flight 1"},
      {"", "current.igc", &kNewer, "200 fixes of the current flight"},
      {"--flight 0", "newer.igc", &kNewer, "200 fixes of flight 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    const RunResult r =
        Run("download flytec" + device + " " + c.flight + " --out " + dir_.file(c.out));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "downloaded " + c.said + " -> " + dir_.file(c.out) + "\n");
    EXPECT_EQ(BRecords(tv::test::ReadFile(dir_.file(c.out))), BRecords(*c.igc));
    // Standard error is no terminal: a plain line per block, the lines so far.
    EXPECT_NE(r.err.find("lines"), std::string::npos) << r.err;
  }
  // The other formats by their extension, read back: a native or GPX file
  // keeps every fix as it came, a POT file its times (its positions are
  // kept to a tenth of a second of arc).
  for (const std::string ext : {".tvk", ".gpx", ".pot"}) {
    SCOPED_TRACE(ext);
    const std::string out = dir_.file("older" + ext);
    const RunResult r = Run("download flytec" + device + " --flight 1 --out " + out);
    ASSERT_EQ(r.status, 0) << r.err;
    const RunResult back = Run("convert " + out + " " + out + ".igc");
    ASSERT_EQ(back.status, 0) << back.err;
    std::vector<std::string> got = BRecords(tv::test::ReadFile(out + ".igc"));
    std::vector<std::string> expected = BRecords(kOlder);
    if (ext == ".pot") {
      for (auto* records : {&got, &expected}) {
        for (std::string& b : *records) b.resize(7);
      }
    }
    EXPECT_EQ(got, expected);
  }
}

TEST_F(FlytecTest, WaypointsGoBothWays) {
  SimConfig config;
  config.waypoints = {{"TAKEOFF", 47.50205, 8.20575, 1234}, {"LANDING", -0.5, -0.25, 400}};
  Instrument instrument(std::move(config));
  const std::string device = " --device " + instrument.device();

  for (const std::string file : {"w.pot", "w.tvk"}) {
    const RunResult down =
        Run("download flytec" + device + " --waypoints --out " + dir_.file(file));
    ASSERT_EQ(down.status, 0) << down.err;
    EXPECT_EQ(down.out, "downloaded 2 waypoints -> " + dir_.file(file) + "\n");
  }
  const std::string pot = tv::test::ReadFile(dir_.file("w.pot"));
  EXPECT_NE(pot.find("tex=TAKEOFF:"), std::string::npos) << pot;
  EXPECT_NE(pot.find("tex=LANDING:"), std::string::npos) << pot;

  // The list sent back from the native file.
  const RunResult up = Run("upload flytec" + device + " " + dir_.file("w.tvk"));
  ASSERT_EQ(up.status, 0) << up.err;
  EXPECT_EQ(up.out, "uploaded 2 waypoints\n");
  const std::vector<flytec_sim::Upload> uploads = instrument.Uploads(2);
  ASSERT_EQ(uploads.size(), 2u);
  EXPECT_EQ(uploads[0].sentence, "$PBRWPR,4730.123,N,00812.345,E,,TAKEOFF          ,1234*5B");
  EXPECT_EQ(uploads[1].sentence, "$PBRWPR,0030.000,S,00015.000,W,,LANDING          ,0400*49");
  for (const flytec_sim::Upload& u : uploads) EXPECT_TRUE(u.checksumOk) << u.sentence;
  EXPECT_EQ(instrument.sim().Waypoints().size(), 4u);  // stored beside the first two
  // A POT file goes as well.
  const RunResult fromPot = Run("upload flytec" + device + " " + dir_.file("w.pot"));
  ASSERT_EQ(fromPot.status, 0) << fromPot.err;
  EXPECT_EQ(fromPot.out, "uploaded 2 waypoints\n");
  EXPECT_EQ(instrument.Uploads(4).size(), 4u);
}

TEST_F(FlytecTest, SilentOrAbsentInstrumentFailsInTimeWithOneLineAndNoFile) {
  SimConfig config;
  config.flights = {flytec_sim::MakeFlight(kOlder)};
  config.misbehave.silent = true;
  Instrument instrument(std::move(config));
  const std::string silent = " --device " + instrument.device();
  const std::string absent = " --device " + dir_.file("nothing");
  const std::string quiet = "tavrel: " + instrument.device() + ": no answer from the instrument";
  const std::pair<std::string, std::string> cases[] = {
      {"download flytec" + silent + " --list", quiet},
      {"download flytec" + silent + " --out " + dir_.file("f.igc"), quiet},
      {"download flytec" + silent + " --waypoints --out " + dir_.file("f.pot"), quiet},
      {"download flytec" + absent + " --flight 0 --out " + dir_.file("f.igc"),
       "tavrel: " + dir_.file("nothing") + ": cannot open the serial port"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(args);
    const RunResult r = Run(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, message + "\n");
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_LT(r.seconds, kFailureSeconds);
  }
  EXPECT_FALSE(Exists(dir_.file("f.igc")));
  EXPECT_FALSE(Exists(dir_.file("f.pot")));
}

// An instrument whose answer stops inside a line: the control keeps what
// came, but the command fails naming what was cut and writes nothing, unless
// --keep-partial asks it to write what came.
TEST_F(FlytecTest, CutAnswersFailNamingWhatWasCutAndAreKeptOnlyWhenAsked) {
  struct Case {
    int64_t cutAfter;  // bytes of each answer sent
    std::string args;  // after the device
    std::string out;   // the file asked for, "" for the list
    std::string cut;   // what the message names
  };
  const Case cases[] = {
      {60, " --list", "", "the flight list was cut"},
      {1000, " --flight 0", "cut.igc", "the track of flight 0 was cut"},
      {200, " --waypoints", "cut.pot", "the waypoint list was cut"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cut);
    SimConfig config;
    config.flights = {flytec_sim::MakeFlight(kNewer), flytec_sim::MakeFlight(kOlder)};
    for (int i = 0; i < 10; ++i) config.waypoints.push_back({"WP" + std::to_string(i), 47, 8, 500});
    config.misbehave.cutAfter = c.cutAfter;
    Instrument instrument(std::move(config));
    const std::string command = "download flytec --device " + instrument.device() + c.args;
    const std::string out = c.out.empty() ? "" : " --out " + dir_.file(c.out);
    RunResult r = Run(command + out);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_NE(LastLine(r.err).find(c.cut + ": the instrument stopped inside its answer after "),
              std::string::npos)
        << r.err;
    EXPECT_LT(r.seconds, kFailureSeconds);
    if (c.out.empty()) continue;
    EXPECT_NE(LastLine(r.err).find("; nothing was written (--keep-partial keeps what was read)"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(Exists(dir_.file(c.out)));
    r = Run(command + " --keep-partial" + out);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(LastLine(r.err).find("; what was read is in " + dir_.file(c.out)), std::string::npos)
        << r.err;
    EXPECT_TRUE(Exists(dir_.file(c.out)));
  }
  const std::vector<std::string> kept = BRecords(tv::test::ReadFile(dir_.file("cut.igc")));
  EXPECT_GT(kept.size(), 0u);
  EXPECT_LT(kept.size(), BRecords(kNewer).size());
}

// An instrument that never stops sending, or that holds the host's output
// with XOFF and never releases it: each call ends within seconds and the
// command fails saying so.
TEST_F(FlytecTest, AFloodOrAHeldLineEndsTheCommandInTime) {
  struct Case {
    bool flood, xoff;
    std::string message;
  };
  const Case cases[] = {
      {true, false,
       "the flight list is longer than it can be: the instrument did not stop sending"},
      {false, true, "cannot read the flight list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    SimConfig config;
    config.flights = {flytec_sim::MakeFlight(kNewer)};
    config.misbehave.flood = c.flood;
    config.misbehave.xoffAfterIdentify = c.xoff;
    Instrument instrument(std::move(config));
    const RunResult r = Run("download flytec --device " + instrument.device() + " --list");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tavrel: " + instrument.device() + ": " + c.message + "\n");
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_LT(r.seconds, kFailureSeconds);
  }
}

// Ctrl-C during a track that never ends: tavrel ends at once, and the
// control's temporary file of the partial track goes with it.
TEST_F(FlytecTest, CtrlCEndsADownloadAndRemovesItsTemporaryFile) {
  SimConfig config;
  config.flights = {flytec_sim::MakeFlight(kNewer)};
  config.misbehave.flood = true;
  Instrument instrument(std::move(config));
  const std::string tmp = dir_.file("tmp");
  ASSERT_EQ(::mkdir(tmp.c_str(), 0700), 0);
  const RunResult r = TavrelInterrupted(
      "download flytec --device " + instrument.device() + " --flight 0 --out " + dir_.file("f.igc"),
      data_, kInterruptAfterMs, tmp);
  EXPECT_EQ(r.status, 130);
  EXPECT_EQ(LastLine(r.out), "tavrel: interrupted");
  EXPECT_LT(r.seconds, kFailureSeconds);
  EXPECT_FALSE(Exists(dir_.file("f.igc")));
  EXPECT_TRUE(std::filesystem::is_empty(tmp)) << "the temporary file is left";
}

TEST_F(FlytecTest, UploadToASilentInstrumentFailsBeforeSending) {
  const std::string pot = dir_.file("w.pot");
  {
    SimConfig config;
    config.waypoints = {{"HILL", 47.5, 8.2, 500}};
    Instrument talking(std::move(config));
    ASSERT_EQ(
        Run("download flytec --device " + talking.device() + " --waypoints --out " + pot).status,
        0);
  }
  SimConfig config;
  config.misbehave.silent = true;
  Instrument instrument(std::move(config));
  const RunResult r = Run("upload flytec --device " + instrument.device() + " " + pot);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tavrel: " + instrument.device() + ": no answer from the instrument\n");
  EXPECT_TRUE(r.out.empty()) << r.out;
  EXPECT_LT(r.seconds, kFailureSeconds);
  EXPECT_TRUE(instrument.sim().Uploads().empty());
}

TEST_F(FlytecTest, BadArgumentsGiveOneLine) {
  const std::string download =
      "tavrel: usage: tavrel download flytec (--port N | --device PATH) (--list | [--flight N] "
      "[--keep-partial] --out FILE | --waypoints [--keep-partial] --out FILE)";
  const std::string upload =
      "tavrel: usage: tavrel upload flytec (--port N | --device PATH) WAYPOINTS";
  const std::pair<std::string, std::string> cases[] = {
      {"download flytec --port 1", download},
      {"download flytec --port 1 --list --out a.igc", download},
      {"download flytec --port 1 --list --waypoints", download},
      {"download flytec --port 1 --list --keep-partial", download},
      {"download flytec --port 1 --waypoints --flight 2 --out a.pot", download},
      {"download flytec --out a.igc", "tavrel: give one of --port N and --device PATH"},
      {"download flytec --port 1 --flight 100 --out a.igc", "tavrel: --flight takes 0 to 99"},
      {"download flytec --port 1 --flight x --out a.igc", "tavrel: --flight takes 0 to 99"},
      {"download flytec --port 1 --waypoints --out a.igc",
       "tavrel: 'a.igc': waypoints go to a .pot or .tvk file"},
      {"download flytec --port 1 --out a.txt",
       "tavrel: cannot write 'a.txt': not a track file this program writes (.tvk .igc .pot .kml "
       ".gpx)"},
      {"upload flytec --port 1", upload},
      {"upload skytraq --port 1 a.pot", upload},
      {"upload flytec --port 1 a.igc", "tavrel: 'a.igc': give a .pot or .tvk file of waypoints"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(args);
    const RunResult r = Run(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, message + "\n");
  }
}

}  // namespace
}  // namespace tavrel::test
