/*
 * Tests row stride, DibCreate's checks of the header and its zero fill, and DibReadBmpFile on
 * files that Bmp builds byte by byte. Each reader test writes its file into a TempDir, checks the
 * header, palette and pixel bytes that come back, and frees the result with DibDelete. The last
 * test checks that the display size starts at 1920 by 1080 and puts it back afterwards.
 */
#include "tv/dib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tv/testsupport.h"

namespace {

TEST(Dib, StrideIsPaddedToFourBytes) {
  // Rows pad to a multiple of four bytes: 5 pixels at 24 bits is 15 bytes and pads to 16, and 33
  // pixels at 1 bit is 5 bytes and pads to 8. Widths below 1 and depths of 16 and 2 give 0.
  struct Case {
    int32_t width;
    uint16_t bits;
    uint32_t stride;
  } cases[] = {{5, 24, 16}, {5, 8, 8},  {1, 1, 4},  {33, 1, 8}, {9, 4, 8}, {3, 32, 12},
               {4, 24, 12}, {0, 24, 0}, {-1, 8, 0}, {5, 16, 0}, {5, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.bits));
    EXPECT_EQ(DibStride(c.width, c.bits), c.stride);
  }
}

TEST(Dib, CreateZeroFillsAndKeepsColourTable) {
  TvBitmapInfoHeader h{};
  h.width = 5;
  h.height = 3;
  h.bitCount = 8;
  TvRgbQuad colours[2] = {{1, 2, 3, 9}, {4, 5, 6, 9}};
  Dib* dib = DibCreate(&h, colours, 2);
  ASSERT_NE(dib, nullptr);
  // DibCreate fills in size 40 and planes 1 itself, while clrUsed takes the count passed in.
  EXPECT_EQ(dib->header.size, 40u);
  EXPECT_EQ(dib->header.planes, 1);
  EXPECT_EQ(dib->header.clrUsed, 2u);
  // 5 bytes of 8-bit pixels pad to 8, so 3 rows make the 24 zero bytes checked below.
  EXPECT_EQ(dib->stride, 8u);
  // The entries keep their field order, so the third value of {4, 5, 6, 9} is red.
  EXPECT_EQ(dib->colors[1].red, 6);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(dib->bits[i], 0);
  DibDelete(dib);
  // Deleting null is allowed.
  DibDelete(nullptr);
}

TEST(Dib, CreateRefusesUnsupportedOrHugeHeaders) {
  // 60000 pixels at 24 bits make rows of 180000 bytes, and 60000 such rows come to 10.8 billion
  // bytes.
  struct Case {
    const char* what;
    int32_t width, height;
    uint16_t bits;
    uint32_t compression;
  } cases[] = {{"zero width", 0, 4, 24, 0},
               {"negative height", 4, -4, 24, 0},
               {"16 bits", 4, 4, 16, 0},
               {"compressed", 4, 4, 8, 1},
               {"over the memory bound", 60000, 60000, 24, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TvBitmapInfoHeader h{};
    h.width = c.width;
    h.height = c.height;
    h.bitCount = c.bits;
    h.compression = c.compression;
    EXPECT_EQ(DibCreate(&h, nullptr, 0), nullptr);
  }
  EXPECT_EQ(DibCreate(nullptr, nullptr, 0), nullptr);
}

// A bitmap file: the 14-byte file header, a 40-byte information header,
// `colours` table entries, then `pixels` as given.
std::string Bmp(int32_t width, int32_t height, uint16_t bits, uint32_t colours,
                const std::string& pixels, uint32_t compression = 0) {
  // u16 and u32 append values least significant byte first.
  std::string f;
  auto u16 = [&f](uint32_t v) { f += char(v & 0xFF), f += char(v >> 8 & 0xFF); };
  auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
  // 2 colour entries give a pixel offset of 14 + 40 + 8 = 62.
  const uint32_t offset = 14 + 40 + colours * 4;
  f += "BM";
  u32(offset + static_cast<uint32_t>(pixels.size()));
  u32(0);
  u32(offset);
  u32(40);
  u32(static_cast<uint32_t>(width));
  u32(static_cast<uint32_t>(height));
  u16(1);
  u16(bits);
  u32(compression);
  // Of the five fields after compression, only the fourth, clrUsed, is set. The rest are 0.
  for (int i = 0; i < 5; ++i) u32(i == 3 ? colours : 0);
  // Entry i holds the bytes i, i+1, i+2, 0, so entry 1 has green 2.
  for (uint32_t i = 0; i < colours; ++i) f += std::string{char(i), char(i + 1), char(i + 2), 0};
  return f + pixels;
}

TEST(BmpReader, Reads24BitBottomUpRowsAsStored) {
  tv::test::TempDir dir;
  // 2 pixels at 24 bits is 6 bytes, padded to 8 per row.
  const std::string rows("\x01\x02\x03\x04\x05\x06\0\0\x07\x08\x09\x0a\x0b\x0c\0\0", 16);
  Dib* dib = DibReadBmpFile(dir.write("a.bmp", Bmp(2, 2, 24, 0, rows)).c_str());
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(dib->header.width, 2);
  EXPECT_EQ(dib->header.height, 2);
  EXPECT_EQ(dib->header.bitCount, 24);
  EXPECT_EQ(std::memcmp(dib->bits, rows.data(), 16), 0);
  DibDelete(dib);
}

TEST(BmpReader, TurnsTopDownFileBottomUpAndKeepsPalette) {
  tv::test::TempDir dir;
  // Each 2-pixel row at 8 bits pads to 4 bytes, and the negative height marks the file as
  // top-down.
  const std::string rows("\x00\x01\x00\x00\x01\x00\x00\x00", 8);  // top row first
  Dib* dib = DibReadBmpFile(dir.write("p.bmp", Bmp(2, -2, 8, 2, rows)).c_str());
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(dib->header.height, 2);
  EXPECT_EQ(dib->header.clrUsed, 2u);
  EXPECT_EQ(dib->colors[1].green, 2);
  // The bottom row 01 00 lands at bytes 0-1 and the top row 00 01 at bytes 4-5.
  EXPECT_EQ(dib->bits[0], 1);  // bottom row first in memory
  EXPECT_EQ(dib->bits[4], 0);
  EXPECT_EQ(dib->bits[5], 1);
  DibDelete(dib);
}

TEST(BmpReader, RefusesDamagedOrUnsupportedFiles) {
  tv::test::TempDir dir;
  const std::string row4(4, '\xFF');
  // "pixels cut short" holds 10 of the 16 bytes that two 24-bit rows need, and "header only" stops
  // at byte 30, inside the information header.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"pixels cut short", Bmp(2, 2, 24, 0, std::string(10, '\0'))},
      {"compressed", Bmp(1, 1, 8, 0, row4, 1)},
      {"16 bits per pixel", Bmp(1, 1, 16, 0, row4)},
      {"not a bitmap", "PM" + Bmp(1, 1, 24, 0, row4).substr(2)},
      {"header only", Bmp(1, 1, 24, 0, row4).substr(0, 30)},
      {"huge width", Bmp(0x7FFFFFFF, 1, 24, 0, row4)},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DibReadBmpFile(dir.write("x.bmp", c.bytes).c_str()), nullptr);
  }
  EXPECT_EQ(DibReadBmpFile(dir.file("missing.bmp").c_str()), nullptr);
  EXPECT_EQ(DibReadBmpFile(nullptr), nullptr);
}

TEST(BmpReader, BoundsColourTableByTheBytesPresent) {
  tv::test::TempDir dir;
  // With no colours the offset is 54, so no table bytes precede the pixels. The reader reports
  // clrUsed 0 and the first pixel byte unchanged.
  std::string f = Bmp(4, 1, 1, 0, std::string(4, '\x80'));  // 1-bit, table claimed but absent
  Dib* dib = DibReadBmpFile(dir.write("m.bmp", f).c_str());
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(dib->header.clrUsed, 0u);
  EXPECT_EQ(dib->bits[0], 0x80);
  DibDelete(dib);
}

TEST(DisplaySize, StartsFullHdAndIgnoresValuesBelowOne) {
  int32_t w = 0, h = 0;
  PlatformGetDisplaySize(&w, &h);
  EXPECT_EQ(w, 1920);
  EXPECT_EQ(h, 1080);
  // A height below 1 is ignored while the width still changes.
  PlatformSetDisplaySize(1024, 0);
  PlatformGetDisplaySize(&w, &h);
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 1080);
  // Restores the default so that later tests see 1920 by 1080.
  PlatformSetDisplaySize(1920, 1080);
}

}  // namespace
