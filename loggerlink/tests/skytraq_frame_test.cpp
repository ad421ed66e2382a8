// The frame layer on the fake line: frames written, frames hunted and read,
// acknowledgements and replies waited for, and every way they fail.
#include <gtest/gtest.h>

#include <string>

#include "fake_logger.h"
#include "logger_fixture.h"
#include "skytraq_messages.h"

namespace tv::loggerlink::test {
namespace {

using tv::test::Bytes;
using tv::test::SerialCall;

// Builds n copies of byte b, used as padding before a frame to walk the hunt up to its byte limit.
Bytes Repeat(uint8_t b, size_t n) {
  return Bytes(n, b);
}
// Concatenates the parts in the order given, so a case can queue garbage and several frames as one
// stream.
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The device stays connected but answers nothing, so what the host reads is only what each test
// queues with line.Send.
class FrameTest : public LoggerTest {
 protected:
  void SetUp() override {
    device.silent = true;  // the tests script every byte the host reads
    Connect();
  }
};

// The expected bytes are start 0xA0 0xA1, the payload length 2 as two bytes high first, the
// payload, checksum 0x03 of 0x02 and 0x01, and end 0x0D 0x0A.
TEST_F(FrameTest, SendFrameWritesStartLengthPayloadChecksumEnd) {
  line.Send({0x55, 0x66});  // stale bytes of an earlier exchange
  const uint8_t payload[] = {0x02, 0x01};
  EXPECT_EQ(logger.SendFrame(payload, 2), kFrameOk);
  ASSERT_EQ(line.Writes().size(), 1u);
  EXPECT_EQ(line.Writes()[0], (Bytes{0xA0, 0xA1, 0x00, 0x02, 0x02, 0x01, 0x03, 0x0D, 0x0A}));
  EXPECT_EQ(line.Pending(), 0u);  // purged first
}

// The array holds 0x19 then zeros; a payload one byte over kMaxPayload is refused before any
// write, and exactly kMaxPayload is accepted.
TEST_F(FrameTest, SendFrameFailsWithoutWritingAll) {
  const uint8_t payload[SkyTraqLogger::kMaxPayload + 1] = {0x19};
  EXPECT_EQ(logger.SendFrame(payload, SkyTraqLogger::kMaxPayload + 1), kNoFrame);
  EXPECT_TRUE(line.Writes().empty());
  EXPECT_EQ(logger.SendFrame(payload, SkyTraqLogger::kMaxPayload), kFrameOk);
  // Only the next write call fails, and the SendFrame below uses it up, so SendCommand's own write
  // goes out and it is the silent device that gives kNoReply.
  line.Fail(SerialCall::kWrite, line.Calls(SerialCall::kWrite) + 1);
  EXPECT_EQ(logger.SendFrame(payload, 1), kNoFrame);
  EXPECT_EQ(logger.SendCommand(0x19, payload, 1), kNoReply);  // written, never acknowledged
  logger.Port().Close();
  EXPECT_EQ(logger.SendFrame(payload, 1), kNoFrame);
  EXPECT_EQ(logger.SendCommand(0x19, payload, 1), kNoFrame);
}

TEST_F(FrameTest, ReceiveFrameResults) {
  // This frame carries 14 payload bytes, so it is 2 + 2 + 14 + 1 + 2 = 21 bytes on the line.
  const Bytes reply = Frame({0x94, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});  // N = 14
  Bytes badChecksum = Frame({0x83, 0x02});
  // Bytes 0-1 are the start, 2-3 the length and 4-5 the payload, so index 6 is the checksum byte.
  badChecksum[6] ^= 0x40;
  struct Case {
    const char* name;
    Bytes input;
    int32_t l;
    int32_t expected;
    Bytes payload;      // the first l bytes stored on success
    size_t leftQueued;  // bytes still queued afterwards
    uint64_t withinMs;  // the call returns within this time
  };
  // In the hunt cases 248 zeros plus A0 A1 end the start at byte 250 and pass, while 249 zeros
  // fail with 8 of the 258 bytes left; a 9-byte frame read for 9 payload bytes stops after start
  // and length, leaving 5.
  const Case cases[] = {
      {"frame", Frame({0x83, 0x02}), 2, kFrameOk, {0x83, 0x02}, 0, 10},
      {"garbage, then a start byte twice",
       Join({{0x11, 0xA1, 0xA0}, Frame({0x83, 0x05})}),
       2,
       kFrameOk,
       {0x83, 0x05},
       0,
       10},
      {"start complete at the 250th byte",
       Join({Repeat(0x00, 248), Frame({0x83, 0x05})}),
       2,
       kFrameOk,
       {0x83, 0x05},
       0,
       30},
      {"start at the 251st byte",
       Join({Repeat(0x00, 249), Frame({0x83, 0x05})}),
       2,
       kNoFrame,
       {},
       8,
       30},
      {"longer frame consumed whole",
       Join({reply, Frame({0x83, 0x17})}),
       2,
       kFrameOk,
       {0x94, 1},
       9,
       10},
      {"frame shorter than asked", Frame({0x83, 0x02}), 9, kNoReply, {}, 5, 10},
      {"checksum does not match", badChecksum, 2, kNoReply, {}, 0, 10},
      {"silence", {}, 2, kNoFrame, {}, 0, 2001},
      {"start without length", {0xA0, 0xA1}, 2, kNoFrame, {}, 0, 2001},
      {"length cut in half", {0xA0, 0xA1, 0x00}, 2, kNoFrame, {}, 0, 2001},
      {"payload cut short", {0xA0, 0xA1, 0x00, 0x0E, 0x94, 1, 2}, 2, kNoReply, {}, 0, 2001},
      {"no checksum byte", {0xA0, 0xA1, 0x00, 0x02, 0x83, 0x02}, 2, kNoReply, {}, 0, 2001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what an earlier case left queued, so leftQueued counts only this case's bytes.
    line.Discard();
    line.Send(c.input, 0, 100);
    uint8_t buffer[16];
    // Fills the buffer with a 0xEE sentinel so a failing call can be shown not to have touched
    // buffer[0].
    std::fill(std::begin(buffer), std::end(buffer), 0xEE);
    const uint64_t start = Now();
    EXPECT_EQ(logger.ReceiveFrame(buffer, c.l), c.expected);
    // Bounds the time on the virtual clock; the silent and cut-short cases may wait out the read
    // timeout, hence 2001 ms there against 10 ms for complete frames.
    EXPECT_LE(Now() - start, c.withinMs);
    if (c.expected == kFrameOk) {
      EXPECT_EQ(Bytes(buffer, buffer + c.l), c.payload);
    } else {
      EXPECT_EQ(buffer[0], 0xEE);  // left as it was
    }
    EXPECT_EQ(line.Pending(), c.leftQueued);
  }
}

// Two garbage bytes start the hunt; the valid frame only comes after a 2100 ms pause, so the hunt
// ends with kNoFrame before it arrives.
TEST_F(FrameTest, ByteTimeoutDuringHuntEndsIt) {
  line.Send({0x00, 0x00});
  line.Send(Frame({0x83, 0x02}), 2100);  // a gap longer than the byte timeout
  uint8_t buffer[2];
  EXPECT_EQ(logger.ReceiveFrame(buffer, 2), kNoFrame);
}

// WaitAck(0x17) skips garbage, acknowledgements of other ids and replies; any refusal ends it with
// kNak whatever id it names, and three other acknowledgements before the right one end it with
// kNoReply.
TEST_F(FrameTest, WaitAckDecisions) {
  struct Case {
    const char* name;
    Bytes input;
    int32_t expected;
  };
  const Case cases[] = {
      {"acknowledgement", Frame({0x83, 0x17}), kFrameOk},
      {"after garbage", Join({{0x31, 0x32, 0xA0}, Frame({0x83, 0x17})}), kFrameOk},
      {"after an acknowledgement of another id", Join({Frame({0x83, 0x02}), Frame({0x83, 0x17})}),
       kFrameOk},
      {"after a reply that came first", Join({Frame({0x94, 0, 0, 0}), Frame({0x83, 0x17})}),
       kFrameOk},
      {"refusal of the same id", Frame({0x84, 0x17}), kNak},
      {"refusal naming another id", Frame({0x84, 0x02}), kNak},
      {"three acknowledgements of other ids",
       Join({Frame({0x83, 0x02}), Frame({0x83, 0x05}), Frame({0x83, 0x19}), Frame({0x83, 0x17})}),
       kNoReply},
      {"one-byte frame", Frame({0x83}), kNoReply},
      {"acknowledgement with a bad checksum", Frame({0x83, 0x17}, true), kNoReply},
      {"silence", {}, kNoReply},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    line.Discard();
    line.Send(c.input, 5, 260);
    EXPECT_EQ(logger.WaitAck(0x17), c.expected);
  }
}

// ReceiveMessage(0x94, buffer, 9) returns the 9 bytes stored when a frame with id 0x94 is among
// the first three frames; a fourth is too late, and a frame shorter than 9 ends the search.
TEST_F(FrameTest, ReceiveMessageFindsItsIdWithinThreeFrames) {
  struct Case {
    const char* name;
    Bytes input;
    int32_t expected;
  };
  const Bytes status = Frame({0x94, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  const Case cases[] = {
      {"reply", status, 9},
      {"third frame",
       Join({Frame({0x83, 0x02, 0, 0, 0, 0, 0, 0, 0}), Frame({0x80, 0, 0, 0, 0, 0, 0, 0, 0}),
             status}),
       9},
      {"fourth frame",
       Join({Frame({0x83, 0x02, 0, 0, 0, 0, 0, 0, 0}), Frame({0x83, 0x02, 0, 0, 0, 0, 0, 0, 0}),
             Frame({0x83, 0x02, 0, 0, 0, 0, 0, 0, 0}), status}),
       kNoReply},
      {"short frame first", Join({Frame({0x83, 0x17}), status}), kNoReply},
      {"silence", {}, kNoFrame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    line.Discard();
    line.Send(c.input, 5, 260);
    uint8_t buffer[9] = {};
    EXPECT_EQ(logger.ReceiveMessage(0x94, buffer, 9), c.expected);
    if (c.expected == 9) {
      // The status payload is 0x94 then 1 to 8, so buffer[8] holding 8 shows the id byte is stored
      // at buffer[0].
      EXPECT_EQ(buffer[8], 8);
    }
  }
}

}  // namespace
}  // namespace tv::loggerlink::test
