/*
 * Checks Frame's byte layout and how FrameReader recovers from noise, bad checksums, bad end
 * bytes, oversize lengths and a frame cut short by the next one.
 */
#include "skytraq_sim/sim_frame.h"

#include <gtest/gtest.h>

namespace {

using skytraq_sim::Bytes;
using skytraq_sim::Frame;
using skytraq_sim::FrameReader;

TEST(SimFrame, WrapsThePayload) {
  EXPECT_EQ(Frame({0x02, 0x01}), (Bytes{0xA0, 0xA1, 0x00, 0x02, 0x02, 0x01, 0x03, 0x0D, 0x0A}));
  // Index 6 is the checksum: 0x02 ^ 0x01 = 0x03, which inverts to 0xFC.
  EXPECT_EQ(Frame({0x02, 0x01}, true)[6], 0xFC);
}

// Feeds bytes; returns the results other than kNothing and the last payload.
std::vector<FrameReader::Result> FeedAll(FrameReader& r, const Bytes& bytes) {
  std::vector<FrameReader::Result> out;
  for (uint8_t b : bytes) {
    const auto result = r.Feed(b);
    if (result != FrameReader::kNothing) out.push_back(result);
  }
  return out;
}

TEST(SimFrame, ReaderFindsFramesInNoise) {
  struct Case {
    const char* name;
    Bytes stream;
    std::vector<FrameReader::Result> results;
    Bytes payload;
  };
  const Bytes frame = Frame({0x1D, 0, 0, 0, 3});
  auto with = [&](Bytes before) {
    before.insert(before.end(), frame.begin(), frame.end());
    return before;
  };
  Bytes badEnd = frame;
  badEnd.back() = 0x0B;
  // A lone 0xA1 in the noise never starts a frame, while a doubled 0xA0 still does. A length of
  // 0x0401 = 1025 is over the limit and resets the reader.
  const Case cases[] = {
      {"clean", frame, {FrameReader::kFrame}, {0x1D, 0, 0, 0, 3}},
      {"noise first", with({0x00, 0x55, 0xA1}), {FrameReader::kFrame}, {0x1D, 0, 0, 0, 3}},
      {"repeated start byte", with({0xA0}), {FrameReader::kFrame}, {0x1D, 0, 0, 0, 3}},
      {"bad checksum", Frame({0x17}, true), {FrameReader::kBadChecksum}, {0x17}},
      {"bad end bytes", badEnd, {}, {}},
      {"length past the limit", Bytes{0xA0, 0xA1, 0x04, 0x01, 0x00}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameReader r;
    EXPECT_EQ(FeedAll(r, c.stream), c.results);
    // Cases that never complete a frame expect no payload, so their payload is not checked.
    if (!c.payload.empty()) {
      EXPECT_EQ(r.payload(), c.payload);
    }
  }
}

TEST(SimFrame, ReaderTakesTheNextFrameAfterABrokenOne) {
  FrameReader r;
  // This frame wants five payload bytes, so it swallows 0x1D and the next frame's A0 A1 00 01,
  // then finds no end byte. The first copy of next is lost this way, which is why next is sent
  // twice.
  Bytes stream{0xA0, 0xA1, 0x00, 0x05, 0x1D};  // cut short by a new frame
  const Bytes next = Frame({0x17});
  stream.insert(stream.end(), next.begin(), next.end());
  stream.insert(stream.end(), next.begin(), next.end());
  const auto results = FeedAll(r, stream);
  ASSERT_FALSE(results.empty());
  EXPECT_EQ(results.back(), FrameReader::kFrame);
  EXPECT_EQ(r.payload(), Bytes{0x17});
}

}  // namespace
