// tavrel download skytraq against the logger simulator program: every output
// format, both downloads, points of interest as waypoints, erasing, and the
// failures a logger can cause, each a one-line message within 30 seconds
// and no file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "sim_process.h"
#include "skytraq_sim/log_encode.h"
#include "tv/testsupport.h"

namespace tavrel::test {
namespace {

constexpr int kFixes = 30;
// A failed download ends within this many seconds.
constexpr double kFailureSeconds = 30;
// Ctrl-C comes this long after tavrel started: inside the download.
constexpr int kInterruptAfterMs = 1500;

// kFixes fixes, one a second from 10:00:00 UTC on 2026-07-14.
std::string FlightIgc() {
  std::string text = "AXXX001\r\nHFDTE140726\r\n";
  for (int i = 0; i < kFixes; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "B1000%02d4712%03dN00812%03dEA%05d%05d\r\n", i, 100 + i,
                  200 + 2 * i, 1000 + i, 1000 + i);
    text += line;
  }
  return text;
}

struct Fix {
  int seconds;  // of the day
  double lat, lon;
};

std::vector<Fix> BRecords(const std::string& igc) {
  std::vector<Fix> fixes;
  size_t at = 0;
  while ((at = igc.find("\nB", at)) != std::string::npos) {
    const std::string b = igc.substr(at + 1, 35);
    at += 2;
    Fix f{};
    f.seconds = std::stoi(b.substr(1, 2)) * 3600 + std::stoi(b.substr(3, 2)) * 60 +
                std::stoi(b.substr(5, 2));
    f.lat = std::stoi(b.substr(7, 2)) + std::stoi(b.substr(9, 5)) / 60000.0;
    f.lon = std::stoi(b.substr(15, 3)) + std::stoi(b.substr(18, 5)) / 60000.0;
    fixes.push_back(f);
  }
  return fixes;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

class DownloadTest : public ::testing::Test {
 protected:
  std::string Download(const std::string& device, const std::string& out,
                       const std::string& more = "") {
    return "download skytraq --device " + device + " --baud 115200 --out " + dir_.file(out) +
           (more.empty() ? "" : " " + more);
  }
  tv::test::TempDir dir_;
  std::string data_ = dir_.file("data");
  std::string flight_ = dir_.write("flight.igc", FlightIgc());
};

TEST_F(DownloadTest, BringsTheLogHomeInEachFormatWithoutRegisteringFirst) {
  LoggerSimulator sim({"--igc", flight_});
  for (const std::string ext : {".igc", ".tvk", ".kml", ".pot"}) {
    SCOPED_TRACE(ext);
    const RunResult r = Tavrel(Download(sim.device(), "out" + ext), data_);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "downloaded 30 points, 0 points of interest -> " + dir_.file("out" + ext) + "\n");
    // Standard error is no terminal: a plain line per block.
    EXPECT_EQ(r.err, "received 4096 of 4096 bytes (512 of 512 points), 0:00 left\n");
    EXPECT_GT(tv::test::ReadFile(dir_.file("out" + ext)).size(), 100u);
  }
  // The host registered its controls as an installer would.
  EXPECT_NE(
      tv::test::ReadFile(data_ + "/tavrel/components.reg").find("LOGGERLINK.LoggerlinkCtrl.1"),
      std::string::npos);

  const std::vector<Fix> source = BRecords(FlightIgc());
  const std::vector<Fix> got = BRecords(tv::test::ReadFile(dir_.file("out.igc")));
  ASSERT_EQ(got.size(), source.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].seconds, source[i].seconds);
    EXPECT_NEAR(got[i].lat, source[i].lat, 2e-5);  // the log keeps whole metres
    EXPECT_NEAR(got[i].lon, source[i].lon, 2e-5);
  }
}

TEST_F(DownloadTest, SectorBySectorGivesTheSameFile) {
  LoggerSimulator sim({"--igc", flight_});
  ASSERT_EQ(Tavrel(Download(sim.device(), "one.igc"), data_).status, 0);
  const RunResult r = Tavrel(Download(sim.device(), "sectors.igc", "--by-sector"), data_);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(tv::test::ReadFile(dir_.file("sectors.igc")), tv::test::ReadFile(dir_.file("one.igc")));
}

TEST_F(DownloadTest, PointsOfInterestBecomeWaypointsNamedByTheirTime) {
  std::vector<skytraq_sim::Fix> fixes;
  const int64_t start = 1700000000;  // 2023-11-14 22:13:20 UTC
  for (int i = 0; i < 20; ++i) fixes.push_back({47.0, 8.0 + i * 1e-4, 500, start + i, i == 10});
  const std::vector<uint8_t> image = skytraq_sim::EncodeLog(fixes);
  const std::string imagePath = dir_.write("log.bin", std::string(image.begin(), image.end()));
  LoggerSimulator sim({"--image", imagePath});
  const RunResult r = Tavrel(Download(sim.device(), "poi.tvk"), data_);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "downloaded 20 points, 1 points of interest -> " + dir_.file("poi.tvk") + "\n");
  const RunResult pot =
      Tavrel("convert " + dir_.file("poi.tvk") + " " + dir_.file("w.pot") + " --waypoints", data_);
  ASSERT_EQ(pot.status, 0) << pot.err;
  const std::string text = tv::test::ReadFile(dir_.file("w.pot"));
  EXPECT_NE(text.find("Nov 14 22:13:30 2023"), std::string::npos) << text;
  EXPECT_NE(text.find("Tue Nov 14 22:13:30 2023"), std::string::npos) << text;
}

TEST_F(DownloadTest, EraseEmptiesTheLogAfterTheFileIsWritten) {
  LoggerSimulator sim({"--igc", flight_});
  const RunResult r = Tavrel(Download(sim.device(), "kept.igc", "--erase"), data_);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("erased the logger's log\n"), std::string::npos);
  EXPECT_TRUE(Exists(dir_.file("kept.igc")));
  const RunResult again = Tavrel(Download(sim.device(), "empty.igc"), data_);
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(LastLine(again.err), "tavrel: the logger's log holds no points");
  EXPECT_FALSE(Exists(dir_.file("empty.igc")));
}

TEST_F(DownloadTest, FailuresExitWithOneLineNamingThemAndWriteNothing) {
  struct Case {
    std::vector<std::string> sim;
    std::string more;
    std::string message;
    bool retried;  // the logger was silent at the command speed and asked back once
  };
  const std::string otherSpeed = " (the logger may be at another speed)";
  const Case cases[] = {
      {{"--nak", "0x1d"}, "", "tavrel: download failed: the logger refused it (NAK)", false},
      {{"--nak", "2"}, "", "tavrel: identify failed: the logger refused it (NAK)", false},
      {{"--silent", "2"},
       "",
       "tavrel: identify failed: no valid answer from the logger" + otherSpeed,
       true},
      {{"--bad-frame-checksum"},
       "",
       "tavrel: identify failed: no valid answer from the logger" + otherSpeed,
       true},
      {{"--bad-log-checksum"},
       "",
       "tavrel: download failed: the log checksum does not match (the transfer was damaged)",
       false},
      {{"--stall-after", "1000"},
       "",
       "tavrel: download failed: the logger fell silent after 1000 of 4096 bytes",
       false},
      {{"--nak", "0x1b"},
       "--by-sector",
       "tavrel: download failed: the logger stopped after 0 of 1 sectors: sector 1 did not come "
       "whole, 0 points were read",
       false},
  };
  const std::string note =
      "tavrel: no answer from the logger at 38400 baud; asking it back to that speed "
      "(ResetBaudrate) and trying again\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> options{"--igc", flight_};
    options.insert(options.end(), c.sim.begin(), c.sim.end());
    LoggerSimulator sim(options);
    const RunResult r = Tavrel(Download(sim.device(), "failed.igc", c.more), data_);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(LastLine(r.err), c.message) << r.err;
    // One message line, after the note of the second try when there was one.
    const size_t last = r.err.rfind("tavrel:");
    EXPECT_EQ(r.err.find("tavrel:"), c.retried ? r.err.find(note) : last) << r.err;
    EXPECT_EQ(r.err.find(note) != std::string::npos, c.retried) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_FALSE(Exists(dir_.file("failed.igc")));
    EXPECT_LT(r.seconds, kFailureSeconds);
  }
}

// A download cut off at another speed leaves the logger there: the next
// download finds it silent at the command speed, asks it back once, says
// so, and brings the log home.
TEST_F(DownloadTest, ALoggerLeftAtAnotherSpeedIsAskedBackAndRead) {
  LoggerSimulator sim({"--igc", flight_, "--speed", "115200"});
  const RunResult r = Tavrel(Download(sim.device(), "back.igc"), data_);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.rfind("tavrel: no answer from the logger at 38400 baud; asking it back", 0), 0u)
      << r.err;
  EXPECT_EQ(BRecords(tv::test::ReadFile(dir_.file("back.igc"))).size(), size_t{kFixes});
}

// A logger that falls silent inside a sector still lets that sector's
// progress event fire: only the control's count of whole sectors tells the
// download was cut. It fails, writes nothing, and with --keep-partial writes
// what was read and says so.
TEST_F(DownloadTest, ASectorCutShortFailsAndIsKeptOnlyWhenAsked) {
  LoggerSimulator sim({"--igc", flight_, "--stall-after", "100"});
  const std::string cut =
      "tavrel: download failed: the logger stopped after 0 of 1 sectors: sector 1 did not come "
      "whole, ";
  RunResult r = Tavrel(Download(sim.device(), "cut.igc", "--by-sector"), data_);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(LastLine(r.err).rfind(cut, 0), 0u) << r.err;
  EXPECT_NE(LastLine(r.err).find("; nothing was written (--keep-partial keeps what was read)"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(Exists(dir_.file("cut.igc")));

  r = Tavrel(Download(sim.device(), "cut.igc", "--by-sector --keep-partial"), data_);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(LastLine(r.err).rfind(cut, 0), 0u) << r.err;
  EXPECT_NE(LastLine(r.err).find("; what was read is in " + dir_.file("cut.igc")),
            std::string::npos)
      << r.err;
  const size_t kept = BRecords(tv::test::ReadFile(dir_.file("cut.igc"))).size();
  EXPECT_GT(kept, 0u);
  EXPECT_LT(kept, size_t{kFixes});
  EXPECT_NE(LastLine(r.err).find(std::to_string(kept) + " points were read"), std::string::npos);
}

// Ctrl-C while the logger sends at the download speed: tavrel asks it back
// to the command speed before it exits, so the next download reaches it at
// once, without asking it back. A download cut by Ctrl-C is an interrupted
// one, whatever --keep-partial asks.
TEST_F(DownloadTest, CtrlCLeavesTheLoggerAtTheCommandSpeed) {
  LoggerSimulator sim({"--igc", flight_, "--stall-after", "1000"});
  for (const std::string more : {"", "", "--by-sector --keep-partial"}) {
    SCOPED_TRACE(more);
    // The logger falls silent inside the log: the download waits for it.
    const RunResult r =
        TavrelInterrupted(Download(sim.device(), "stopped.igc", more), data_, kInterruptAfterMs);
    EXPECT_EQ(r.status, 130);
    EXPECT_EQ(LastLine(r.out), "tavrel: interrupted");
    EXPECT_EQ(r.out.find("asking it back"), std::string::npos) << r.out;
    EXPECT_FALSE(Exists(dir_.file("stopped.igc")));
    EXPECT_LT(r.seconds, kFailureSeconds);
  }
}

TEST_F(DownloadTest, BadArgumentsGiveOneLine) {
  const std::string usage =
      "tavrel: usage: tavrel download skytraq (--port N | --device PATH) [--baud RATE] "
      "[--by-sector] [--erase] [--keep-partial] --out FILE";
  const std::string devices =
      "tavrel: usage: tavrel download (skytraq | flytec) (--port N | --device PATH) ...; "
      "'tavrel download --help' shows both";
  const std::pair<std::string, std::string> cases[] = {
      {"download", devices},
      {"download garmin --port 1 --out a.igc", devices},
      {"download skytraq --port 1", usage},
      {"download skytraq --port 1 --device /dev/null --out a.igc",
       "tavrel: give one of --port N and --device PATH"},
      {"download skytraq --port 0 --out a.igc", "tavrel: --port takes 1 to 32767"},
      {"download skytraq --port 1 --baud 12345 --out a.igc",
       "tavrel: --baud takes 4800, 9600, 19200, 38400, 57600, 115200 or 230400"},
      {"download skytraq --port 1 --out a.txt",
       "tavrel: cannot write 'a.txt': not a track file this program writes (.tvk .igc .pot .kml "
       ".gpx)"},
      {"download skytraq --device " + dir_.file("nothing") + " --out " + dir_.file("a.igc"),
       "tavrel: " + dir_.file("nothing") + ": cannot open the serial port"},
      // A file that cannot be written is refused before the logger is asked.
      {"download skytraq --device " + dir_.file("nothing") + " --out " + dir_.file("no/a.igc"),
       "tavrel: cannot write '" + dir_.file("no/a.igc") + "': no such file or directory"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(args);
    const RunResult r = Tavrel(args, data_);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, message + "\n");
  }
}

}  // namespace
}  // namespace tavrel::test
