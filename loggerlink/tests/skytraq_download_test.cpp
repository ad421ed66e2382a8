// Both downloads on the fake logger: the image they bring home, the commands
// and speeds around them, progress, and loggers that lie, refuse, cut short
// or fall silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "fake_logger.h"
#include "log_bytes.h"
#include "log_decode.h"
#include "logger_fixture.h"
#include "skytraq_messages.h"

namespace tv::loggerlink::test {
namespace {

using tv::test::Bytes;

// Each logged sector holds one full record and these compact ones, hence six points a sector.
constexpr int32_t kCompactsPerSector = 5;
constexpr int32_t kPointsPerLoggedSector = 1 + kCompactsPerSector;

// Log memory of `sectors` sectors, each a full record an hour after the one
// before and a few compact records; sector `poiSector` starts with a point
// of interest.
Bytes LogMemory(int32_t sectors, int32_t poiSector = -1) {
  Bytes memory;
  for (int32_t s = 0; s < sectors; ++s) {
    // Full records are an hour apart in seconds and one metre apart in x. Type 6 marks the
    // point-of-interest sector and 4 marks an ordinary one.
    Bytes sector = FullRecord(1000, 3600u * static_cast<uint32_t>(s) + 100, 4000000 + s, 500000,
                              4900000, s == poiSector ? 6 : 4);
    for (int32_t c = 0; c < kCompactsPerSector; ++c) {
      // Each compact step is 1 s later, with x +3, y −1 (raw 512) and z +5.
      const Bytes compact = CompactRecord(1, 3, 512, 5);
      sector.insert(sector.end(), compact.begin(), compact.end());
    }
    // The rest of the sector is padded with 0xFF, as in erased memory.
    sector.resize(kSectorSize, 0xFF);
    memory.insert(memory.end(), sector.begin(), sector.end());
  }
  return memory;
}

// What the decoder makes of the first `sectors` sectors of the device's memory.
DecodedLog Expected(const FakeLogger& device, int32_t sectors) {
  // The decoded sectors of the fake's own memory are the reference that each download must match
  // point for point.
  Bytes image;
  for (int32_t s = 0; s < sectors; ++s) {
    const Bytes sector = device.Sector(s);
    image.insert(image.end(), sector.begin(), sector.end());
  }
  DecodedLog log;
  DecodeImage(image.data(), sectors, log);
  return log;
}

void ExpectSamePoints(const DecodedLog& got, const DecodedLog& expected) {
  ASSERT_EQ(got.points.size(), expected.points.size());
  for (size_t i = 0; i < got.points.size(); ++i) {
    EXPECT_EQ(got.points[i].time, expected.points[i].time) << i;
    EXPECT_EQ(got.points[i].latitude, expected.points[i].latitude) << i;
    EXPECT_EQ(got.points[i].longitude, expected.points[i].longitude) << i;
    EXPECT_EQ(got.points[i].altitude, expected.points[i].altitude) << i;
  }
  EXPECT_EQ(got.poiList, expected.poiList);
}

enum class Download { kOneTransfer, kBySector };

class DownloadTest : public LoggerTest, public ::testing::WithParamInterface<Download> {
 protected:
  // Three logged sectors and the erased one being written.
  void SetUp() override {
    // With 64 total and 61 free, the logger reports 64 − 61 + 1 = 4 sectors to read: the three
    // logged ones and the erased one being written.
    device.memory = LogMemory(3, 1);
    device.totalSectors = 64;
    device.freeSectors = 61;
  }
  int32_t Run() {
    return GetParam() == Download::kOneTransfer ? logger.ReadLog() : logger.ReadLogBySector();
  }
  bool BySector() const { return GetParam() == Download::kBySector; }
  // The ids of the commands the logger heard, with their first argument byte
  // for the speed and sector commands.
  std::vector<Bytes> Heard() const {
    std::vector<Bytes> heard;
    for (const Bytes& c : device.commands) {
      // In a speed command the third byte is the rate code, as in 05 00 code 00; in a sector read
      // the second byte is the sector number.
      if (c[0] == kSetSpeedId) {
        heard.push_back({c[0], c[2]});
      } else if (c[0] == kReadSectorId) {
        heard.push_back({c[0], c[1]});
      } else {
        heard.push_back({c[0]});
      }
    }
    return heard;
  }
};

TEST_P(DownloadTest, BringsHomeTheLogWithProgress) {
  Connect();
  // The result is 3 × 6 = 18 points, because the fourth, erased sector adds none.
  EXPECT_EQ(Run(), 3 * kPointsPerLoggedSector);
  ExpectSamePoints(logger.Log(), Expected(device, 4));
  EXPECT_EQ(logger.PoiCount(), 1);
  EXPECT_EQ(logger.SectorsAsked(), 4);
  EXPECT_EQ(logger.SectorsWhole(), 4);
  const std::vector<std::pair<int32_t, int32_t>> expected{
      {512, 2048}, {1024, 2048}, {1536, 2048}, {2048, 2048}};
  EXPECT_EQ(progress, expected);
  EXPECT_EQ(line.Pending(), 0u);  // a full sector's end marker is read, not left queued
  if (BySector()) {
    EXPECT_EQ(Heard(), (std::vector<Bytes>{{kLogStatusId},
                                           {kReadSectorId, 0},
                                           {kReadSectorId, 1},
                                           {kReadSectorId, 2},
                                           {kReadSectorId, 3}}));
  } else {
    EXPECT_EQ(Heard(), (std::vector<Bytes>{{kLogStatusId}, {kReadLogId}}));
    // The read command's last two bytes hold the sector count big-endian: 4 here, and 300 as 0x01
    // 0x2C further down.
    EXPECT_EQ(device.commands.back(), (Bytes{kReadLogId, 0, 0, 0, 4}));
  }
}

TEST_P(DownloadTest, SwitchesSpeedForTheDownloadAndRestoresIt) {
  Connect(115200);
  EXPECT_EQ(Run(), 3 * kPointsPerLoggedSector);
  const std::vector<Bytes> heard = Heard();
  ASSERT_GE(heard.size(), 4u);
  // The switch to code 5 (115200) comes before the status query, and the restore to code 3 (38400)
  // is the last command.
  EXPECT_EQ(heard.front(), (Bytes{kSetSpeedId, 5}));
  EXPECT_EQ(heard[1], Bytes{kLogStatusId});
  EXPECT_EQ(heard.back(), (Bytes{kSetSpeedId, 3}));
  EXPECT_EQ(device.commands.front(), (Bytes{0x05, 0x00, 0x05, 0x00}));
  EXPECT_EQ(device.commands.back(), (Bytes{0x05, 0x00, 0x03, 0x00}));
  // The host port follows the logger: it opens at 38400, rises for the download and drops back
  // after.
  EXPECT_EQ(line.Speeds(), (std::vector<int32_t>{38400, 115200, 38400}));
  EXPECT_EQ(device.baud, kCommandBaud);
  // DownloadRate falls back to kCommandBaud, so the next download sends no speed command.
  EXPECT_EQ(logger.DownloadRate(), kCommandBaud);

  device.commands.clear();  // the next download runs at the command speed
  EXPECT_EQ(Run(), 3 * kPointsPerLoggedSector);
  EXPECT_EQ(device.Count(kSetSpeedId), 0);
}

TEST_P(DownloadTest, FailedSpeedSwitchFailsDownloadAndStillRestores) {
  device.nakId = kSetSpeedId;
  Connect(115200);
  // A refused switch fails the download with kNoFrame before any status query. The restore is
  // still sent, which makes two speed commands.
  EXPECT_EQ(Run(), kNoFrame);
  EXPECT_EQ(device.Count(kLogStatusId), 0);
  EXPECT_EQ(device.Count(kSetSpeedId), 2);
  EXPECT_EQ(line.Baud(), kCommandBaud);
  EXPECT_EQ(logger.DownloadRate(), kCommandBaud);
}

TEST_P(DownloadTest, FailedStatusGivesItsCodeAndKeepsPoints) {
  Connect();
  ASSERT_EQ(Run(), 3 * kPointsPerLoggedSector);
  device.nakId = kLogStatusId;
  // The refusal's kNak is returned, and the 18 points from the download before stay in place.
  EXPECT_EQ(Run(), kNak);
  EXPECT_EQ(logger.PointCount(), 3 * kPointsPerLoggedSector);
  EXPECT_EQ(logger.PoiCount(), 0);  // emptied at the start of every download
}

TEST_P(DownloadTest, SectorCountIsClampedToTheLoggersTotal) {
  struct Case {
    const char* name;
    uint16_t freeSectors;
    uint16_t totalSectors;
    int32_t sectorsRead;
  };
  // One free of four gives 4 − 1 + 1 = 4 sectors, and none free gives the total, 4. More free than
  // total gives 0, and in one transfer no read command at all.
  const Case cases[] = {
      {"full logger", 0, 4, 4},
      {"one free sector", 1, 4, 4},
      {"more free than total", 6, 4, 0},
  };
  device.memory = LogMemory(4);
  Connect();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Run(), 4 * kPointsPerLoggedSector);  // fully logged memory to start from
    device.freeSectors = c.freeSectors;
    device.totalSectors = c.totalSectors;
    device.commands.clear();
    EXPECT_EQ(Run(), c.sectorsRead * kPointsPerLoggedSector);
    EXPECT_EQ(logger.PointCount(), c.sectorsRead * kPointsPerLoggedSector);
    if (BySector()) {
      EXPECT_EQ(device.Count(kReadSectorId), c.sectorsRead);
    } else if (c.sectorsRead > 0) {
      EXPECT_EQ(device.commands.back(), (Bytes{kReadLogId, 0, 0, 0, 4}));
    } else {
      EXPECT_EQ(device.Count(kReadLogId), 0);
    }
    // Restoring a large logger lets the next round's first Run read all four logged sectors again.
    device.totalSectors = 64;
    device.freeSectors = 60;
  }
}

TEST_P(DownloadTest, LoggerFallingSilentEndsDownloadWithinSecondsAndRestoresSpeed) {
  // Silent in the middle of the second sector.
  device.logBytesBeforeSilence = kSectorSize + kSectorSize / 2;
  Connect(115200);
  const uint64_t start = Now();
  const int32_t result = Run();
  // The limit of 8 s is measured on the virtual clock.
  EXPECT_LT(Now() - start, 8000u);
  // Records fill only 18 + 5 × 8 = 58 bytes at the start of each sector, well inside the half that
  // arrived. So sector 1 still adds all six of its points.
  if (BySector()) {
    // What arrived before the silence is decoded; only the first sector
    // is whole.
    EXPECT_EQ(result, 2 * kPointsPerLoggedSector);
    EXPECT_EQ(logger.SectorsWhole(), 1);
  } else {
    // A short block cannot match the image's checksum.
    EXPECT_EQ(result, kNoFrame);
    EXPECT_EQ(logger.PointCount(), 0);
    EXPECT_EQ(logger.SectorsWhole(), 0);
  }
  EXPECT_EQ(logger.SectorsAsked(), 4);
  // Even after the silence, the restore to code 3 is the last command, and both ends are back at
  // the command speed.
  EXPECT_EQ(device.commands.back(), (Bytes{0x05, 0x00, 0x03, 0x00}));
  EXPECT_EQ(device.baud, kCommandBaud);
  EXPECT_EQ(line.Baud(), kCommandBaud);
}

TEST_P(DownloadTest, SilentLoggerFailsWithinSeconds) {
  device.silent = true;
  Connect(115200);
  const uint64_t start = Now();
  EXPECT_EQ(Run(), kNoFrame);  // the speed switch gets no answer
  // A logger that never answers still lets the call end within 12 s of virtual time, with the host
  // port back at 38400.
  EXPECT_LT(Now() - start, 12000u);
  EXPECT_EQ(line.Baud(), kCommandBaud);
}

INSTANTIATE_TEST_SUITE_P(Both, DownloadTest,
                         ::testing::Values(Download::kOneTransfer, Download::kBySector),
                         [](const auto& info) {
                           // Naming the two instances makes failures say which download ran.
                           return info.param == Download::kOneTransfer ? "OneTransfer" : "BySector";
                         });

using ReadLogTest = LoggerTest;

TEST_F(ReadLogTest, WrongLogChecksumStoresNoPoints) {
  device.memory = LogMemory(2);
  device.totalSectors = 8;
  device.freeSectors = 6;
  Connect();
  ASSERT_EQ(logger.ReadLog(), 2 * kPointsPerLoggedSector);
  // After a good read, a wrong checksum over the whole image fails the download and drops even the
  // points held from before.
  device.corruptLogChecksum = true;
  EXPECT_EQ(logger.ReadLog(), kNoFrame);
  EXPECT_EQ(logger.PointCount(), 0);
}

TEST_F(ReadLogTest, ReadsSectorsPast255) {
  device.memory = LogMemory(300);
  device.totalSectors = 300;
  device.freeSectors = 0;
  device.paced = false;
  Connect();
  EXPECT_EQ(logger.ReadLog(), 300 * kPointsPerLoggedSector);
  // A count of 300 needs both count bytes: 0x01 0x2C is 300.
  EXPECT_EQ(device.commands.back(), (Bytes{kReadLogId, 0, 0, 0x01, 0x2C}));
}

using SectorTest = LoggerTest;

TEST_F(SectorTest, ReadsOnlyTheSectorsItCanAddress) {
  device.memory = LogMemory(300);
  device.totalSectors = 300;
  device.freeSectors = 0;
  device.paced = false;
  Connect();
  // Sector numbers go out in one byte, so only sectors 0 to 255 are read. The 44 beyond are
  // counted as left out, while SectorsAsked still reports all 300.
  EXPECT_EQ(logger.ReadLogBySector(), 256 * kPointsPerLoggedSector);
  EXPECT_EQ(logger.SectorsLeftOut(), 44);
  EXPECT_EQ(logger.SectorsAsked(), 300);
  EXPECT_EQ(logger.SectorsWhole(), 256);
  EXPECT_EQ(device.Count(kReadSectorId), 256);
  std::vector<int32_t> requested;
  for (const Bytes& c : device.commands) {
    if (c[0] == kReadSectorId) requested.push_back(c[1]);
  }
  for (int32_t s = 0; s < 256; ++s) EXPECT_EQ(requested[static_cast<size_t>(s)], s);
  ExpectSamePoints(logger.Log(), Expected(device, 256));
  EXPECT_EQ(progress.back(), (std::pair<int32_t, int32_t>{256 * 512, 256 * 512}));

  device.freeSectors = 200;
  // 300 − 200 + 1 = 101 sectors all fit in one byte, so nothing is left out.
  EXPECT_EQ(logger.ReadLogBySector(), 101 * kPointsPerLoggedSector);
  EXPECT_EQ(logger.SectorsLeftOut(), 0);
}

TEST_F(SectorTest, SectorStreamsCutPausedOrRefused) {
  struct Case {
    const char* name;
    void (*misbehave)(FakeLogger&);
    int32_t points;
    // Most cases still end with all four asked sectors whole.
    int32_t sectorsWhole = 4;
  };
  const Case cases[] = {
      // Its points and the sectors after it are read, but a sector that
      // ended early lost what the logger held past its end.
      {"short sector with its marker",
       [](FakeLogger& d) {
         d.cutSector = 1;
         // The cut keeps the full record and two compact ones, so sector 1 yields 3 points. With
         // its end marker the later sectors are still read, giving 2 × 6 + 3 points, while
         // SectorsWhole counts only 1.
         d.cutSectorBytes = kFullRecordSize + 2 * kCompactRecordSize;
       },
       2 * kPointsPerLoggedSector + 3, 1},
      {"silent inside sector 1 after its first records",
       [](FakeLogger& d) {
         d.cutSector = 1;
         d.cutSectorBytes = kFullRecordSize + 2 * kCompactRecordSize;
         // Without the marker the logger is silent from the cut on, so only sector 0 and the 3
         // points of sector 1 arrive.
         d.cutSectorHasMarker = false;
       },
       kPointsPerLoggedSector + 3, 1},
      {"sector without a marker is cut at a sector's worth",
       [](FakeLogger& d) {
         d.cutSector = 1;
         // A stream that runs past a sector's length with no marker is cut at kSectorSize, and no
         // points are lost.
         d.cutSectorBytes = kSectorSize + 100;
         d.cutSectorHasMarker = false;
       },
       3 * kPointsPerLoggedSector},
      {"pause mid-sector longer than a block's timeout",
       [](FakeLogger& d) {
         d.pauseAtByte = 30;
         // A 900 ms stall in the middle of a sector does not end that sector, and every point
         // still arrives.
         d.pauseMs = 900;
       },
       3 * kPointsPerLoggedSector},
      {"pause inside the end marker",
       [](FakeLogger& d) {
         // Byte kSectorSize + 5 lies inside the end marker that follows sector 0.
         d.pauseAtByte = kSectorSize + 5;
         d.pauseMs = 900;
       },
       3 * kPointsPerLoggedSector},
      {"requests refused from sector 2", [](FakeLogger& d) { d.refuseSectorsFrom = 2; },
       2 * kPointsPerLoggedSector, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeLogger fresh(line);
    fresh.memory = LogMemory(3);
    fresh.totalSectors = 64;
    fresh.freeSectors = 61;
    c.misbehave(fresh);
    Connect();
    EXPECT_EQ(logger.ReadLogBySector(), c.points);
    EXPECT_EQ(logger.SectorsAsked(), 4);
    EXPECT_EQ(logger.SectorsWhole(), c.sectorsWhole);
    logger.Port().Close();
  }
}

}  // namespace
}  // namespace tv::loggerlink::test
