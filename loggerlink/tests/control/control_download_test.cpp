// Downloads through the control: Receiving once per block or sector in units
// of 8 bytes, the points and points of interest afterwards, and the failure
// codes of the logger passed through unchanged.
#include <algorithm>
#include <string>
#include <vector>

#include "control_fixture.h"
#include "log_bytes.h"

namespace tv::loggerlink::test {
namespace {

// Earth radius on the equator, metres: a position there is at height 0.
constexpr int32_t kEquator = 6378137;
// Unix time of the logged week 0, second 0 (1999-08-21 23:59:47 UTC).
constexpr int32_t kWeekZero = 935279987;
constexpr int32_t kWeek = 604800;

// Two sectors: a full record, a compact one a second later, a point of
// interest a week on at longitude 90; then a full record two weeks on.
Bytes TwoSectorLog() {
  Bytes log = Concat({FullRecord(0, 0, kEquator, 0, 0), CompactRecord(1, 0, 0, 0),
                      FullRecord(1, 0, 0, kEquator, 0, 6)});
  log.resize(kSectorSize, 0xFF);
  const Bytes second = FullRecord(2, 0, kEquator, 0, 0);
  log.insert(log.end(), second.begin(), second.end());
  return log;
}

class DownloadTest : public ControlTest {
 protected:
  DownloadTest() {
    device.memory = TwoSectorLog();
    device.totalSectors = 10;
    device.freeSectors = 9;  // 10 - 9 + 1 = 2 sectors to read
  }

  struct Point {
    double lat, lon, alt;
    int32_t ts;
  };
  Point TrackData(int32_t dno) {
    Point p{-1, -1, -1, -1};
    Call("getTrackData",
         {Variant(dno), Variant(&p.lat), Variant(&p.lon), Variant(&p.alt), Variant(&p.ts)});
    return p;
  }
  void ExpectTheTwoSectorLog() {
    ASSERT_EQ(Call("getTrackCount").AsLong(), 4);
    const Point expected[] = {{0, 0, 0, kWeekZero},
                              {0, 0, 0, kWeekZero + 1},
                              {0, 90, 0, kWeekZero + kWeek},
                              {0, 0, 0, kWeekZero + 2 * kWeek}};
    for (int32_t i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      const Point p = TrackData(i);
      EXPECT_NEAR(p.lat, expected[i].lat, 1e-9);
      EXPECT_NEAR(p.lon, expected[i].lon, 1e-9);
      EXPECT_NEAR(p.alt, expected[i].alt, 1e-3);
      EXPECT_EQ(p.ts, expected[i].ts);
    }
    EXPECT_EQ(Call("getTrackNameStr", {Variant(int32_t{0})}).AsText(),
              "Sat Aug 21 23:59:47 1999\n");
    EXPECT_EQ(Call("getTrackNameStr", {Variant(int32_t{4})}).AsText(), "");
    ASSERT_EQ(Call("getPoiCount").AsLong(), 1);
    EXPECT_EQ(Call("getPoiDataNumber", {Variant(int32_t{0})}).AsLong(), 2);
    EXPECT_EQ(Call("getPoiDataNumber", {Variant(int32_t{1})}).AsLong(), -1);
    EXPECT_EQ(Call("getPoiNameStr", {Variant(int32_t{0})}).AsText(), "Sat Aug 28 23:59:47 1999\n");
    EXPECT_EQ(Call("getPoiNameStr", {Variant(int32_t{1})}).AsText(), "");
  }
};

TEST_F(DownloadTest, OneTransferFiresReceivingPerBlockAndKeepsThePoints) {
  Open();
  EXPECT_EQ(Call("GetDeviceID").AsLong(), 128);
  EXPECT_EQ(Call("readApproximateTrackCount").AsLong(), 2 * 512);
  EXPECT_EQ(Call("download").AsLong(), 4);
  // Units of 8 bytes; a host calling back from the event sees no points yet.
  EXPECT_EQ(events, (std::vector<Receiving>{{512, 1024, 0}, {1024, 1024, 0}}));
  ExpectTheTwoSectorLog();
  // The points stay after the port is closed.
  EXPECT_TRUE(Call("ClosePort").AsBool());
  EXPECT_EQ(Call("getTrackCount").AsLong(), 4);
}

TEST_F(DownloadTest, SectorBySectorFiresReceivingPerSector) {
  Open();
  EXPECT_EQ(Call("downloadSectorBySector").AsLong(), 4);
  EXPECT_EQ(events, (std::vector<Receiving>{{512, 1024, 0}, {1024, 1024, 0}}));
  EXPECT_EQ(device.Count(0x1B), 2);
  ExpectTheTwoSectorLog();
}

// A host tells a cut download by whole sectors fewer than asked, though the
// cut sector fired its progress and its first points were kept.
TEST_F(DownloadTest, SectorsWholeCountOnlySectorsThatArrivedWhole) {
  struct Case {
    const char* name;
    const char* method;
    int64_t bytesBeforeSilence;  // -1: the logger never falls silent
    int32_t points, asked, whole;
  };
  const Case cases[] = {
      {"by sector, whole", "downloadSectorBySector", -1, 4, 2, 2},
      // The first sector's stream is its data, the end marker and a checksum;
      // the second's first 10 bytes still decode (with zeros) to a point.
      {"by sector, cut in the second sector", "downloadSectorBySector",
       kSectorSize + kSectorEndMarkerSize + 1 + 10, 4, 2, 1},
      {"one transfer, whole", "download", -1, 4, 2, 2},
      {"one transfer, cut", "download", kSectorSize + 10, -1, 2, 0},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device.logBytesBeforeSilence = c.bytesBeforeSilence;
    device.ResetLogBytesSent();
    events.clear();
    EXPECT_EQ(Call(c.method).AsLong(), c.points);
    EXPECT_EQ(Call("getSectorsAsked").AsLong(), c.asked);
    EXPECT_EQ(Call("getSectorsWhole").AsLong(), c.whole);
    EXPECT_EQ(events.size(), 2u);  // the cut sector fired its event too
  }
  device.nakId = 0x17;  // a download without a log status asked for nothing
  EXPECT_EQ(Call("downloadSectorBySector").AsLong(), -2);
  EXPECT_EQ(Call("getSectorsAsked").AsLong(), 0);
  EXPECT_EQ(Call("getSectorsWhole").AsLong(), 0);
}

TEST_F(DownloadTest, EraseClearsTheLoggerNotTheDownloadedPoints) {
  Open();
  ASSERT_EQ(Call("download").AsLong(), 4);
  EXPECT_EQ(Call("eraseTrackData").AsLong(), 0);
  EXPECT_TRUE(
      std::all_of(device.memory.begin(), device.memory.end(), [](uint8_t b) { return b == 0xFF; }));
  EXPECT_EQ(Call("getTrackCount").AsLong(), 4);
}

TEST_F(DownloadTest, LoggerFailuresPassThroughUnchanged) {
  Open();
  ASSERT_EQ(Call("download").AsLong(), 4);
  device.corruptLogChecksum = true;
  EXPECT_EQ(Call("download").AsLong(), -1);
  EXPECT_EQ(Call("getTrackCount").AsLong(), 0);  // no points are kept
  device.corruptLogChecksum = false;
  device.nakId = 0x17;
  EXPECT_EQ(Call("readApproximateTrackCount").AsLong(), -2);
  EXPECT_EQ(Call("download").AsLong(), -2);
  device.nakId = 0;
  device.silent = true;
  EXPECT_EQ(Call("GetDeviceID").AsLong(), -3);
  EXPECT_EQ(Call("eraseTrackData").AsLong(), -3);
}

}  // namespace
}  // namespace tv::loggerlink::test
