/*
 * Tests the log decoder on records built byte by byte with log_bytes.h. DecodeSector is checked
 * for where a sector ends and what it yields, and DecodeImage for stopping at an empty sector and
 * starting each sector from a fresh state. The queries on a decoded log are also covered:
 * PointData, PoiIndex, TrackName and PoiName, including out-of-range indices, zero sizes and null
 * buffers.
 */
#include "log_decode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "log_bytes.h"

namespace {

using tv::loggerlink::DecodedLog;
using tv::loggerlink::DecodeImage;
using tv::loggerlink::DecodeSector;
using tv::loggerlink::kSectorSize;
using tv::loggerlink::PoiIndex;
using tv::loggerlink::PoiName;
using tv::loggerlink::PointData;
using tv::loggerlink::TrackName;
using namespace tv::loggerlink::test;

constexpr int32_t kEquator = 6378137;  // metres from the centre to 0° N 0° E

// A sector slot: the records, then erased memory.
Bytes Sector(const Bytes& records, uint8_t fill = 0xFF) {
  // The default fill of 0xFF stands for erased memory after the records.
  Bytes s(kSectorSize, fill);
  std::copy(records.begin(), records.end(), s.begin());
  return s;
}

// Returns the number of bytes DecodeSector consumed. The decoded points are appended to log.
int32_t Decode(const Bytes& sector, DecodedLog& log) {
  return DecodeSector(sector.data(), static_cast<int32_t>(sector.size()), log);
}

TEST(LogSector, EndsAtErasedMemoryUnknownTypeOrTruncatedRecord) {
  // A full record is 18 bytes (2 header bytes and four 4-byte fields) and a compact one is 8.
  // Records then erased gives 18 + 8 + 8 = 34 bytes. An unknown type stops after 18 + 8 = 26. Four
  // full and 503 compact records give 72 + 4024 = 4096 bytes, which is the whole sector and 507
  // points.
  const Bytes full = FullRecord(0, 0, kEquator, 0, 0);
  const Bytes compact = CompactRecord(1, 0, 0, 0);
  struct Case {
    const char* name;
    Bytes sector;
    int32_t consumed, points;
  };
  Bytes filled = Concat({full, full, full, full});
  for (int i = 0; i < 503; ++i) filled = Concat({filled, compact});
  const Case cases[] = {
      {"erased from the start", Sector({}), 0, 0},
      {"records then erased", Sector(Concat({full, compact, compact})), 34, 3},
      {"unknown type", Sector(Concat({full, compact, Bytes{0x30}})), 26, 2},
      {"all zero", Bytes(kSectorSize, 0), 0, 0},
      {"records fill the sector", filled, kSectorSize, 507},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedLog log;
    EXPECT_EQ(Decode(c.sector, log), c.consumed);
    EXPECT_EQ(static_cast<int32_t>(log.points.size()), c.points);
  }
}

// Three full and 504 compact records take 54 + 4032 = 4086 bytes. The 10 bytes left cannot hold an
// 18-byte record, so decoding stops there with 507 points.
TEST(LogSector, FullRecordTenBytesBeforeTheEndEndsTheSector) {
  // 3 full and 504 compact records fill 4086 bytes; a full record starts there.
  const Bytes full = FullRecord(0, 0, kEquator, 0, 0);
  Bytes sector = Concat({full, full, full});
  for (int i = 0; i < 504; ++i) sector = Concat({sector, CompactRecord(1, 0, 0, 0)});
  sector = Concat({sector, Bytes(full.begin(), full.begin() + 10)});
  ASSERT_EQ(sector.size(), static_cast<size_t>(kSectorSize));
  DecodedLog log;
  EXPECT_EQ(Decode(sector, log), kSectorSize - 10);
  EXPECT_EQ(log.points.size(), 507u);
}

// The type 6 record yields a point with poi set to 1, and its point index 2 goes into poiList. The
// compact record after it starts with poi 0 again.
TEST(LogSector, PointOfInterestAddsAPointAndItsIndex) {
  DecodedLog log;
  Decode(Sector(Concat({FullRecord(0, 0, kEquator, 0, 0), CompactRecord(1, 0, 0, 0),
                        FullRecord(0, 5, kEquator, 0, 0, 6), CompactRecord(1, 0, 0, 0)})),
         log);
  ASSERT_EQ(log.points.size(), 4u);
  ASSERT_EQ(log.poiList.size(), 1u);
  EXPECT_EQ(log.poiList[0], 2);
  EXPECT_EQ(log.points[2].poi, 1);
  EXPECT_EQ(log.points[3].poi, 0);
  EXPECT_EQ(PoiIndex(log, 0), 2);
}

// DecodeImage returns the point count. An erased sector or an all-zero sector ends the image, and
// sectors after it are not decoded even when they hold records.
TEST(LogImage, StopsAtTheFirstSectorThatDecodesToNothing) {
  const Bytes one = Sector(Concat({FullRecord(0, 0, kEquator, 0, 0), CompactRecord(1, 0, 0, 0)}));
  struct Case {
    const char* name;
    Bytes image;
    int32_t points;
  };
  const Case cases[] = {
      {"two sectors", Concat({one, one}), 4},
      {"erased second sector", Concat({one, Sector({}), one}), 2},
      {"sector never received", Concat({one, Bytes(kSectorSize, 0), one}), 2},
      {"erased first sector", Concat({Sector({}), one}), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedLog log;
    // The sector count passed in is the byte size divided by kSectorSize.
    EXPECT_EQ(DecodeImage(c.image.data(), static_cast<int32_t>(c.image.size() / kSectorSize), log),
              c.points);
  }
}

// The second sector's compact record is applied to a zero state. Its time becomes the week 0 start
// (935279987) plus 5, and its position the earth's centre, whose height is −6378137 m.
TEST(LogImage, EachSectorStartsFromAFreshState) {
  // The second sector opens with a compact record: it moves from zero, not
  // from the first sector's last position and time.
  const Bytes image = Concat(
      {Sector(FullRecord(0, 100, kEquator, 0, 0)), Sector(Concat({CompactRecord(5, 0, 0, 0)}))});
  DecodedLog log;
  ASSERT_EQ(DecodeImage(image.data(), 2, log), 2);
  EXPECT_EQ(log.points[1].time, 935279987 + 5);
  EXPECT_NEAR(log.points[1].altitude, -6378137.0, 1e-6);  // the earth's centre
}

class LogQueries : public testing::Test {
 protected:
  // Builds one sector with a full record and a point-of-interest record 60 s later. These become
  // points 0 and 1, and point 1 is point of interest 0.
  void SetUp() override {
    // 2010-03-13 09:41:07 UTC is week 550, 6 × 86400 + 9:41:22 GPS seconds.
    const uint32_t seconds = 6 * 86400 + 9 * 3600 + 41 * 60 + 22;
    const Bytes image = Sector(Concat({FullRecord(550, seconds, kEquator, 0, 0),
                                       FullRecord(550, seconds + 60, kEquator, 0, 0, 6)}));
    DecodeImage(image.data(), 1, log_);
  }
  DecodedLog log_;
};

TEST_F(LogQueries, PointDataGivesThePointOrZeros) {
  double lat = 9, lon = 9, alt = 9;
  int32_t time = 9;
  PointData(log_, 1, &lat, &lon, &alt, &time);
  // Point 1 is the point of interest: 1268473267 (09:41:07) + 60 = 1268473327.
  EXPECT_EQ(time, 1268473327);
  // An index past the end and a negative index both give zero in every output.
  for (int32_t dno : {2, -1}) {
    lat = lon = alt = 9;
    time = 9;
    PointData(log_, dno, &lat, &lon, &alt, &time);
    EXPECT_EQ(lat, 0.0);
    EXPECT_EQ(lon, 0.0);
    EXPECT_EQ(alt, 0.0);
    EXPECT_EQ(time, 0);
  }
}

TEST_F(LogQueries, PoiIndexOutOfRangeIsMinusOne) {
  EXPECT_EQ(PoiIndex(log_, 0), 1);
  EXPECT_EQ(PoiIndex(log_, -1), -1);
  EXPECT_EQ(PoiIndex(log_, 1), -1);
}

TEST_F(LogQueries, NamesAreTheAsctimeTextOfTheTime) {
  char buffer[32];
  std::memset(buffer, 'x', sizeof buffer);
  // asctime text takes 25 characters with its newline. With a size of 32, TrackName zeroes every
  // byte from 25 up to 31.
  TrackName(log_, 0, buffer, 32);
  EXPECT_EQ(std::string(buffer), "Sat Mar 13 09:41:07 2010\n");
  for (size_t i = 25; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], 0) << i;

  PoiName(log_, 0, buffer, 32);
  EXPECT_EQ(std::string(buffer), "Sat Mar 13 09:42:07 2010\n");

  std::memset(buffer, 'x', sizeof buffer);
  // With a size of 11, ten characters and a terminator at index 10 are written, and index 11 keeps
  // its 'x'.
  TrackName(log_, 0, buffer, 11);
  EXPECT_EQ(std::string(buffer), "Sat Mar 13");
  EXPECT_EQ(buffer[11], 'x');
}

TEST_F(LogQueries, NamesOutOfRange) {
  char buffer[32];
  std::memset(buffer, 'x', sizeof buffer);
  // An out-of-range track index zeroes the whole buffer, while an out-of-range point of interest
  // leaves it as it was.
  TrackName(log_, 2, buffer, 32);
  for (char c : buffer) EXPECT_EQ(c, 0);

  std::memset(buffer, 'x', sizeof buffer);
  PoiName(log_, 1, buffer, 32);
  EXPECT_EQ(buffer[0], 'x');  // left as it was
  PoiName(log_, -1, buffer, 32);
  EXPECT_EQ(buffer[0], 'x');

  // A size of zero, a null buffer and a log with no points all leave the buffer as it was.
  TrackName(log_, 0, buffer, 0);
  EXPECT_EQ(buffer[0], 'x');
  TrackName(log_, 0, nullptr, 32);  // nothing to write to

  DecodedLog empty;
  TrackName(empty, 0, buffer, 32);
  EXPECT_EQ(buffer[0], 'x');
}

}  // namespace
