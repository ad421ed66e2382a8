/*
 * Drives LoggerModel directly with command payloads and checks the framed bytes it answers with.
 * An answer begins with an acknowledgement frame whose payload is 0x83 and the command id, or it
 * is a lone refusal frame carrying 0x84. Log and sector reads follow the acknowledgement with raw
 * memory and a trailer. TwoSectors gives memory whose exclusive-or for each sector is known, so
 * the expected checksums can be worked out by hand.
 */
#include "skytraq_sim/logger_model.h"

#include <gtest/gtest.h>

#include <string>

#include "skytraq_sim/log_format.h"

namespace {

using skytraq_sim::Bytes;
using skytraq_sim::Frame;
using skytraq_sim::kSectorBytes;
using skytraq_sim::LoggerConfig;
using skytraq_sim::LoggerModel;

// The 13 bytes that open the trailer after a log or sector stream; the checksum byte follows them.
const Bytes kMarker{'E', 'N', 'D', 0, 'C', 'H', 'E', 'C', 'K', 'S', 'U', 'M', '='};

Bytes Ack(uint8_t id) {
  return Frame({0x83, id});
}
Bytes Nak(uint8_t id) {
  return Frame({0x84, id});
}
// The size check keeps std::equal from reading past the end of s.
bool StartsWith(const Bytes& s, const Bytes& prefix) {
  return s.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), s.begin());
}

// Two sectors of log memory: sector 0 filled with 1 after a first 0x31,
// sector 1 with 2 after a first 0x42, so that sector 0's exclusive-or is
// 0x30 and sector 1's is 0x40.
LoggerConfig TwoSectors() {
  // Each sector holds 4095 copies of one byte. An odd count of equal bytes exclusive-ors to that
  // byte, so 0x31 ^ 1 = 0x30 and 0x42 ^ 2 = 0x40.
  LoggerConfig c;
  c.image.assign(2 * kSectorBytes, 1);
  std::fill(c.image.begin() + kSectorBytes, c.image.end(), 2);
  c.image[0] = 0x31;
  c.image[kSectorBytes] = 0x42;
  return c;
}

TEST(LoggerModel, IdentifiesItself) {
  LoggerModel m(TwoSectors());
  const Bytes answer = m.Handle({0x02, 0x01});
  const Bytes ack = Ack(0x02);
  ASSERT_TRUE(StartsWith(answer, ack));
  const Bytes reply(answer.begin() + static_cast<long>(ack.size()), answer.end());
  // Seven framing bytes (two start, two length, checksum, two end) surround a 14-byte payload.
  ASSERT_EQ(reply.size(), 7u + 14);
  EXPECT_EQ(reply[3], 14);    // payload length
  EXPECT_EQ(reply[4], 0x80);  // reply id
}

TEST(LoggerModel, StatusCountsSectorsLittleEndian) {
  struct Case {
    const char* name;
    int32_t total, free;
    uint16_t wantFree, wantTotal;
  };
  // A count of -1 leaves it to the model. The default is 64 sectors, and with two in use that
  // gives 64 - 2 + 1 = 63 free. A free count above the total is passed through unchanged.
  const Case cases[] = {
      {"defaults", -1, -1, 63, 64},
      {"given total", 300, -1, 299, 300},
      {"full logger", 10, 0, 0, 10},
      {"more free than total", 10, 12, 12, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoggerConfig config = TwoSectors();
    config.totalSectors = c.total;
    config.freeSectors = c.free;
    LoggerModel m(config);
    const Bytes answer = m.Handle({0x17});
    const Bytes ack = Ack(0x17);
    ASSERT_TRUE(StartsWith(answer, ack));
    // Skips the acknowledgement and the reply's two start bytes and two length bytes.
    const uint8_t* p = answer.data() + ack.size() + 4;  // the reply's payload
    EXPECT_EQ(p[0], 0x94);
    EXPECT_EQ(p[5] | (p[6] << 8), c.wantFree);
    EXPECT_EQ(p[7] | (p[8] << 8), c.wantTotal);
  }
}

TEST(LoggerModel, ReadLogStreamsSectorsThenTheTrailer) {
  LoggerModel m(TwoSectors());
  // As these tests use it, bytes 1-2 give the first sector and bytes 3-4 the count, both
  // big-endian; here that is sectors 0 and 1.
  const Bytes answer = m.Handle({0x1D, 0x00, 0x00, 0x00, 0x02});
  const Bytes ack = Ack(0x1D);
  ASSERT_EQ(answer.size(), ack.size() + 2 * kSectorBytes + 19);
  EXPECT_TRUE(StartsWith(answer, ack));
  EXPECT_EQ(answer[ack.size()], 0x31);
  EXPECT_EQ(answer[ack.size() + kSectorBytes], 0x42);
  const uint8_t* trailer = answer.data() + ack.size() + 2 * kSectorBytes;
  EXPECT_TRUE(std::equal(kMarker.begin(), kMarker.end(), trailer));
  // The log checksum covers every streamed sector: 0x30 ^ 0x40 = 0x70.
  EXPECT_EQ(trailer[13], 0x70);
}

TEST(LoggerModel, ReadLogPastTheImageSendsErasedMemoryAndStopsAtTheEnd) {
  LoggerConfig config = TwoSectors();
  config.totalSectors = 3;
  LoggerModel m(config);
  // Asks for 9 sectors starting at sector 1; with 3 sectors in total, only sectors 1 and 2 exist
  // to send.
  const Bytes answer = m.Handle({0x1D, 0x00, 0x01, 0x00, 0x09});
  const size_t ack = Ack(0x1D).size();
  ASSERT_EQ(answer.size(), ack + 2 * kSectorBytes + 19);  // sectors 1 and 2 only
  EXPECT_EQ(answer[ack + kSectorBytes], 0xFF);
  EXPECT_EQ(answer[ack + 2 * kSectorBytes + 13], 0x40);  // 4096 bytes 0xFF cancel out
}

TEST(LoggerModel, ReadSectorEndsWithMarkerAndChecksum) {
  LoggerModel m(TwoSectors());
  const Bytes answer = m.Handle({0x1B, 0x01});
  const Bytes ack = Ack(0x1B);
  ASSERT_EQ(answer.size(), ack.size() + kSectorBytes + 14);
  EXPECT_EQ(answer[ack.size()], 0x42);
  EXPECT_TRUE(std::equal(kMarker.begin(), kMarker.end(), answer.end() - 14));
  EXPECT_EQ(answer.back(), 0x40);
  // Sector 64 is one past the default total, so the request is refused.
  EXPECT_EQ(m.Handle({0x1B, 64}), Nak(0x1B));  // past the 64 sectors of memory
}

TEST(LoggerModel, SetSpeedAcknowledgesThenSwitches) {
  LoggerModel m(TwoSectors());
  // The third byte picks the speed: 5 gave 115200, 7 is refused and leaves the speed as it was,
  // and 3 gave 38400.
  EXPECT_EQ(m.Handle({0x05, 0x00, 0x05, 0x00}), Ack(0x05));
  EXPECT_EQ(m.baud(), 115200);
  EXPECT_EQ(m.Handle({0x05, 0x00, 0x07, 0x00}), Nak(0x05));
  EXPECT_EQ(m.baud(), 115200);
  EXPECT_EQ(m.Handle({0x05, 0x00, 0x03, 0x02}), Ack(0x05));
  EXPECT_EQ(m.baud(), 38400);
}

TEST(LoggerModel, EraseLeavesOneErasedSector) {
  LoggerModel m(TwoSectors());
  EXPECT_EQ(m.Handle({0x19}), Ack(0x19));
  EXPECT_EQ(m.freeSectors(), m.totalSectors());
  ASSERT_EQ(m.image().size(), static_cast<size_t>(kSectorBytes));
  EXPECT_EQ(m.image()[0], 0xFF);
}

TEST(LoggerModel, UnknownOrShortCommandsAreRefused) {
  LoggerModel m(TwoSectors());
  EXPECT_EQ(m.Handle({0x42}), Nak(0x42));
  EXPECT_EQ(m.Handle({0x1D, 0x00}), Nak(0x1D));
  EXPECT_EQ(m.Handle({0x1B}), Nak(0x1B));
  // An empty payload has no id to answer, so nothing is sent.
  EXPECT_EQ(m.Handle({}), Bytes{});
  EXPECT_EQ(m.HandleBadFrame({0x17}), Nak(0x17));
}

TEST(LoggerModel, Misbehaves) {
  struct Case {
    const char* name;
    // Captureless lambdas in the case table convert to these plain function pointers.
    void (*set)(skytraq_sim::Misbehaviour&);
    Bytes command;
    void (*check)(const Bytes& answer);
  };
  const Case cases[] = {
      {"nak",
       [](auto& m) { m.nak.insert(0x17); },
       {0x17},
       [](const Bytes& a) { EXPECT_EQ(a, Nak(0x17)); }},
      {"silent",
       [](auto& m) { m.silent.insert(0x02); },
       {0x02, 0x01},
       [](const Bytes& a) { EXPECT_TRUE(a.empty()); }},
      {"garbage",
       [](auto& m) { m.garbage = 300; },
       {0x19},
       [](const Bytes& a) {
         ASSERT_EQ(a.size(), 300 + Ack(0x19).size());
         // The noise holds no 0xA0, so a frame reader cannot mistake it for the start of a frame.
         EXPECT_EQ(std::count(a.begin(), a.begin() + 300, 0xA0), 0);
         EXPECT_EQ(Bytes(a.begin() + 300, a.end()), Ack(0x19));
       }},
      {"bad frame checksum",
       [](auto& m) { m.badFrameChecksum = true; },
       {0x19},
       [](const Bytes& a) {
         EXPECT_EQ(a, Frame({0x83, 0x19}, true));
       }},
      {"bad log checksum",
       [](auto& m) { m.badLogChecksum = true; },
       {0x1D, 0, 0, 0, 2},
       [](const Bytes& a) { EXPECT_EQ(a[Ack(0x1D).size() + 2 * kSectorBytes + 13], 0x8F); }},
      {"short sector",
       [](auto& m) { m.shortSector = 100; },
       {0x1B, 0},
       [](const Bytes& a) {
         ASSERT_EQ(a.size(), Ack(0x1B).size() + 100 + 14);
         EXPECT_EQ(a.back(), 0x30);  // 0x31 and 99 ones
       }},
      {"stall",
       [](auto& m) { m.stallAfter = 5000; },
       {0x1D, 0, 0, 0, 2},
       [](const Bytes& a) { EXPECT_EQ(a.size(), Ack(0x1D).size() + 5000); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoggerConfig config = TwoSectors();
    c.set(config.misbehave);
    LoggerModel m(config);
    c.check(m.Handle(c.command));
  }
}

}  // namespace
