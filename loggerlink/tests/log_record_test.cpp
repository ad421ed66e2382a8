/*
 * Checks DecodeRecord, which reads one log record from a byte buffer into a LogPoint and carries
 * earth-centred x, y, z and GPS time from call to call in a DecoderState. Its result is the number
 * of bytes used: 18 for a full record and 8 for a compact one, which adds signed steps to that
 * state. It returns 0 for an unknown type byte and -1 when the buffer is shorter than the type
 * needs, and in both of these cases it leaves the point and the state untouched. The FullRecord
 * and CompactRecord helpers build the input bytes.
 */
#include "log_record.h"

#include <gtest/gtest.h>

#include "log_bytes.h"

namespace {

using tv::loggerlink::DecodeRecord;
using tv::loggerlink::DecoderState;
using tv::loggerlink::FullRecordField;
using tv::loggerlink::LogPoint;
using namespace tv::loggerlink::test;

// With y and z at zero, this point decodes to latitude, longitude and altitude all exactly zero.
constexpr int32_t kEquator = 6378137;  // metres from the centre to 0° N 0° E

int32_t Decode(DecoderState& state, const Bytes& b, LogPoint* point) {
  return DecodeRecord(state, b.data(), static_cast<int32_t>(b.size()), point);
}

TEST(LogRecord, FieldIsLowHalfThenHighHalfEachBigEndian) {
  const uint8_t b[] = {0x12, 0x34, 0x56, 0x78};
  // Each 16-bit half is read big-endian: 0x12 0x34 gives the low half 0x1234, and 0x56 0x78 gives
  // the high half 0x5678.
  EXPECT_EQ(FullRecordField(b), 0x56781234u);
}

TEST(LogRecord, FullRecordOnTheEquatorAtWeekZero) {
  DecoderState state;
  LogPoint p{};
  ASSERT_EQ(Decode(state, FullRecord(0, 0, kEquator, 0, 0), &p), 18);
  EXPECT_EQ(p.latitude, 0.0);
  EXPECT_EQ(p.longitude, 0.0);
  EXPECT_EQ(p.altitude, 0.0);
  // Week 0, second 0 does not map to Unix time zero; the compact-record test below adds its 5 s
  // step to this value.
  EXPECT_EQ(p.time, 935279987);
  EXPECT_EQ(p.poi, 0);
  EXPECT_EQ(state.x, kEquator);
}

TEST(LogRecord, FullRecordReadsWeekFromLowBitsAndSecondsFromHighBits) {
  DecoderState state;
  LogPoint p{};
  // Week and seconds are all ones within their own bits, so any bit leaking between them changes
  // gpsTime, which is week × 604800 + seconds.
  ASSERT_EQ(Decode(state, FullRecord(4095, 0xFFFFF, -1, -2, -3), &p), 18);
  EXPECT_EQ(state.gpsTime, 4095LL * 604800 + 0xFFFFF);
  EXPECT_EQ(state.x, -1);
  EXPECT_EQ(state.y, -2);
  EXPECT_EQ(state.z, -3);
}

TEST(LogRecord, PointOfInterestIsAFullRecordMarked) {
  DecoderState state;
  LogPoint p{};
  ASSERT_EQ(Decode(state, FullRecord(0, 0, kEquator, 0, 0, 6), &p), 18);
  EXPECT_EQ(p.poi, 1);
  EXPECT_EQ(p.time, 935279987);
  // The low four bits of the type byte carry nothing.
  Bytes marked = FullRecord(0, 0, kEquator, 0, 0, 6);
  marked[0] |= 0x0F;
  LogPoint q{};
  ASSERT_EQ(Decode(state, marked, &q), 18);
  EXPECT_EQ(q.poi, 1);
}

TEST(LogRecord, CompactDifferencesAreNotTwosComplement) {
  struct Case {
    uint32_t raw;
    int32_t step;
  };
  // Raw values up to 511 are the step itself. From 512 up, the step is 511 − raw, so 512 gives −1
  // and 1023 gives −512.
  const Case cases[] = {{0, 0}, {1, 1}, {511, 511}, {512, -1}, {513, -2}, {1023, -512}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    DecoderState state;
    // Starting at 1000 keeps negative steps from crossing zero.
    state.x = state.y = state.z = 1000;
    LogPoint p{};
    ASSERT_EQ(Decode(state, CompactRecord(0, c.raw, c.raw, c.raw), &p), 8);
    EXPECT_EQ(state.x, 1000 + c.step);
    EXPECT_EQ(state.y, 1000 + c.step);
    EXPECT_EQ(state.z, 1000 + c.step);
  }
}

TEST(LogRecord, CompactDifferencesComeFromTheirOwnBits) {
  DecoderState state;
  LogPoint p{};
  // A different raw value on each axis shows that no axis reads another's bits.
  ASSERT_EQ(Decode(state, CompactRecord(0, 3, 100, 300), &p), 8);
  EXPECT_EQ(state.x, 3);
  EXPECT_EQ(state.y, 100);
  EXPECT_EQ(state.z, 300);
  // Bits 2 and 3 of byte 6 carry nothing.
  Bytes b = CompactRecord(0, 0, 0, 0);
  b[6] |= 0x0C;
  DecoderState clean;
  ASSERT_EQ(Decode(clean, b, &p), 8);
  EXPECT_EQ(clean.x, 0);
  EXPECT_EQ(clean.y, 0);
  EXPECT_EQ(clean.z, 0);
}

TEST(LogRecord, CompactTimeDifferenceIsSigned) {
  struct Case {
    uint16_t raw;
    int64_t step;
  };
  // Unlike the position steps, the time step is 16-bit two's complement: 0xFFFE is −2 and 0x8000
  // is −32768.
  const Case cases[] = {{0x0005, 5}, {0x7FFF, 32767}, {0xFFFE, -2}, {0x8000, -32768}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    DecoderState state;
    state.gpsTime = 100000;
    LogPoint p{};
    ASSERT_EQ(Decode(state, CompactRecord(c.raw, 0, 0, 0), &p), 8);
    EXPECT_EQ(state.gpsTime, 100000 + c.step);
  }
}

TEST(LogRecord, CompactRecordMovesOnFromTheFullRecordBefore) {
  DecoderState state;
  LogPoint full{}, next{};
  ASSERT_EQ(Decode(state, FullRecord(0, 0, kEquator, 0, 0), &full), 18);
  ASSERT_EQ(Decode(state, CompactRecord(5, 0, 0, 0), &next), 8);
  EXPECT_EQ(next.time, full.time + 5);
  EXPECT_EQ(next.latitude, full.latitude);
  // The point-of-interest mark is not carried into the compact record.
  EXPECT_EQ(next.poi, 0);
}

TEST(LogRecord, UnknownTypesAndShortRecordsConsumeNothing) {
  struct Case {
    Bytes bytes;
    int32_t result;
  };
  const Bytes full = FullRecord(0, 0, 1, 2, 3);
  // The unknown type bytes differ in their high four bits. The short cases keep a known type byte
  // (0x4F and 0x60 for full records, 0x80 for compact) but end before the 18 or 8 bytes the record
  // needs.
  const Case cases[] = {
      {{0x00, 0, 0, 0, 0, 0, 0, 0}, 0},
      {{0x20, 0, 0, 0, 0, 0, 0, 0}, 0},
      {{0x5F, 0, 0, 0, 0, 0, 0, 0}, 0},
      {{0x70, 0, 0, 0, 0, 0, 0, 0}, 0},
      {{0x90, 0, 0, 0, 0, 0, 0, 0}, 0},
      {{0xF0, 0, 0, 0, 0, 0, 0, 0}, 0},
      {Bytes(full.begin(), full.end() - 1), -1},
      {Bytes(10, 0x60), -1},
      {Bytes(7, 0x80), -1},
      {Bytes{0x4F}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "type byte " << int(c.bytes[0]) << ", " << c.bytes.size() << " bytes");
    DecoderState state;
    state.x = 7;
    LogPoint p{};
    // The sentinels 7 and 42 show that neither the state nor the point is written when nothing is
    // consumed.
    p.time = 42;
    EXPECT_EQ(Decode(state, c.bytes, &p), c.result);
    EXPECT_EQ(p.time, 42);
    EXPECT_EQ(state.x, 7);
  }
}

}  // namespace
