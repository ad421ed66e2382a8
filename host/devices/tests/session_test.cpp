// The download session on the Loggerlink control over a fake serial line
// (a log past the sectors a sector request can name), and the progress it
// shows on a terminal and elsewhere.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "control/loggerlink_ctrl.h"
#include "fake_logger.h"
#include "host/devices/download_progress.h"
#include "host/devices/skytraq_session.h"
#include "log_bytes.h"
#include "skytraq_logger.h"
#include "tv/fake_serial.h"

namespace tavrel::test {
namespace {

using tv::loggerlink::CLoggerlinkCtrl;
using tv::loggerlink::SkyTraqLogger;

// A by-sector download of a 300-sector log: Transfer caps the sectors it expects at 256 (min of
// 300 asked and the addressable 256), so reading 256 whole counts as success, and SectorNote
// reports the rest.
TEST(SkyTraqSession, SectorBySectorPastTheAddressableSectorsReadsThemAndSaysSo) {
  constexpr int16_t kPort = 5;
  tv::test::VirtualClock clock;
  tv::test::FakeSerialLine line{clock};
  tv::loggerlink::test::FakeLogger device{line};
  device.paced = false;
  device.totalSectors = 300;
  device.freeSectors = 1;  // 300 sectors in use
  device.memory = tv::loggerlink::test::FullRecord(0, 0, 6378137, 0, 0);
  // Port 5 is mapped to the fake line's terminal for this test and unmapped again at its end.
  PlatformSetSerialDevice(kPort, line.path().c_str());
  // The logger is built with the control's Receiving callback, which DownloadProgress counts; one
  // event per sector gives the 256 events checked below.
  CLoggerlinkCtrl control{[&](std::function<void(int32_t, int32_t)> receiving) {
    return std::make_unique<SkyTraqLogger>(std::move(receiving), line.Env());
  }};
  // One temporary file takes both the progress lines and the notes, so neither reaches the test's
  // output.
  std::FILE* sink = std::tmpfile();
  DownloadProgress progress(sink);
  SkyTraqRequest request{kPort, 38400, true, "port"};
  SkyTraqDownload outcome;
  std::string error;
  ASSERT_TRUE(DownloadSkyTraq(control.Handle(), request, progress, sink, &outcome, &error))
      << error;
  EXPECT_EQ(outcome.points.size(), 1u);
  EXPECT_EQ(outcome.logSectors, 300);
  EXPECT_EQ(outcome.sectorsAsked, 300);
  EXPECT_EQ(outcome.sectorsWhole, 256);
  EXPECT_EQ(device.Count(0x1B), 256);  // sector numbers 0 to 255, each once
  EXPECT_EQ(progress.events(), 256);
  // The note needs all three conditions: by sector, exactly 256 sectors whole, and a log of more
  // than 256 sectors.
  EXPECT_EQ(SectorNote(request, outcome),
            "note: read only the first 256 of the log's 300 sectors: a sector request names its "
            "sector in one byte; the one-transfer download (without --by-sector) reads them all");
  // The same outcome read as a one-transfer download gives no note.
  request.bySector = false;
  EXPECT_EQ(SectorNote(request, outcome), "");
  std::fclose(sink);
  PlatformSetSerialDevice(kPort, nullptr);
}

TEST(DownloadProgress, PlainLinesAwayFromATerminal) {
  std::FILE* out = std::tmpfile();
  DownloadProgress progress(out);
  // Each point counts as 8 bytes: 512 of 1024 points is 4096 of 8192 bytes.
  progress.Update(512, 1024);
  progress.Update(1024, 1024);
  progress.Finish();
  std::rewind(out);
  char text[512] = {};
  const size_t n = std::fread(text, 1, sizeof text - 1, out);
  std::fclose(out);
  const std::string s(text, n);
  EXPECT_EQ(
      s.substr(0, s.find('\n') + 1).rfind("received 4096 of 8192 bytes (512 of 1024 points), ", 0),
      0u)
      << s;
  EXPECT_NE(s.find("received 8192 of 8192 bytes (1024 of 1024 points), 0:00 left\n"),
            std::string::npos)
      << s;
  // 75.4 seconds left is shown as 1:15, and a negative time as "?"; the last argument selects the
  // terminal's compact form.
  EXPECT_EQ(DownloadProgress::StepText(3, 10, 75.4, false),
            "received 24 of 80 bytes (3 of 10 points), 1:15 left");
  EXPECT_EQ(DownloadProgress::StepText(0, 10, -1, true), "0/10 points  0/80 bytes  ? left");
}

TEST(DownloadProgress, ABarOnATerminal) {
  int master = -1, slave = -1;
  // A pseudo-terminal makes the progress draw its bar rather than plain lines.
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  std::FILE* terminal = fdopen(slave, "w");
  {
    // The progress object is destroyed inside the block, so all of its output is written before
    // the flush and the read.
    DownloadProgress progress(terminal);
    progress.Update(256, 1024);
    progress.Finish();
  }
  std::fflush(terminal);
  char text[512] = {};
  const ssize_t n = read(master, text, sizeof text - 1);
  ASSERT_GT(n, 0);
  const std::string s(text, static_cast<size_t>(n));
  // 256 of 1024 points is 25%: 6 of the bar's 24 cells are filled.
  EXPECT_EQ(s.rfind("\r[######------------------]  25%  256/1024 points  2048/8192 bytes  ", 0), 0u)
      << s;
  EXPECT_NE(s.find(" left"), std::string::npos);
  std::fclose(terminal);
  close(master);
}

// A transfer of unknown size, counted in lines: off a terminal a line at
// each thousand and the whole at the end; on one, a count that runs on.
TEST(DownloadProgress, LinesOfATransferOfUnknownSize) {
  std::FILE* out = std::tmpfile();
  DownloadProgress progress(out);
  // Off a terminal a line is printed only when a thousand is crossed: 300 and 999 print nothing,
  // 1000 prints, 1700 does not, and Finish prints 2400.
  for (int32_t lines : {300, 999, 1000, 1700, 2400}) progress.UpdateLines(lines);
  progress.Finish();
  std::rewind(out);
  char text[512] = {};
  const std::string s(text, std::fread(text, 1, sizeof text - 1, out));
  std::fclose(out);
  EXPECT_EQ(s, "received 1000 lines in 0:00\nreceived 2400 lines in 0:00\n") << s;
  EXPECT_EQ(DownloadProgress::LinesText(37, 75.4, true), "37 lines  1:15");

  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  std::FILE* terminal = fdopen(slave, "w");
  {
    DownloadProgress bar(terminal);
    bar.UpdateLines(12);
    bar.UpdateLines(40);
    bar.Finish();
  }
  std::fflush(terminal);
  // Each step reaches the terminal with a write of its own.
  const std::string expected = "\r12 lines  0:00   \r40 lines  0:00   \r\n";
  std::string got;
  pollfd ready{master, POLLIN, 0};
  // Reads until the whole expected text has come; the one-second poll ends the loop if less
  // arrives.
  while (got.size() < expected.size() && poll(&ready, 1, 1000) == 1) {
    const ssize_t n = read(master, text, sizeof text - 1);
    if (n <= 0) break;
    got.append(text, static_cast<size_t>(n));
  }
  EXPECT_EQ(got, expected);
  std::fclose(terminal);
  close(master);
}

}  // namespace
}  // namespace tavrel::test
