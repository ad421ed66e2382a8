#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pixload/pixload.h"
#include "tv/testsupport.h"

namespace {

// What libpng itself gives for a file after the loader's transformations:
// top-down rows of RGB (or palette indices), and the palette.
struct Reference {
  bool ok = false;
  int width = 0, height = 0, bits = 0;
  std::vector<std::vector<png_byte>> rows;
  std::vector<png_color> palette;
};

void ReferenceTransforms(png_structp png, png_infop info) {
  const int depth = png_get_bit_depth(png, info), type = png_get_color_type(png, info);
  if (depth == 16) png_set_strip_16(png);
  if (depth < 8) png_set_packing(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_expand_gray_1_2_4_to_8(png);
  if (type != PNG_COLOR_TYPE_PALETTE) png_set_gray_to_rgb(png);
  png_color_16p bkgd = nullptr;
  if (png_get_bKGD(png, info, &bkgd)) {
    png_set_background(png, bkgd, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
  } else {
    png_color_16 white{};
    white.red = white.green = white.blue = white.gray = depth == 16 ? 65280 : 255;
    png_set_background(png, &white, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
  }
  double gamma = 0.45455;
  png_get_gAMA(png, info, &gamma);
  png_set_gamma(png, 2.2, gamma);
  png_set_interlace_handling(png);
}

Reference DecodeWithLibpng(const std::string& path) {
  Reference ref;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return ref;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> pointers;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_read_info(png, info);
    ReferenceTransforms(png, info);
    png_read_update_info(png, info);
    ref.width = static_cast<int>(png_get_image_width(png, info));
    ref.height = static_cast<int>(png_get_image_height(png, info));
    const bool palette = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;
    ref.bits = palette ? 8 : 24;
    png_colorp entries;
    int count = 0;
    if (palette && png_get_PLTE(png, info, &entries, &count))
      ref.palette.assign(entries, entries + count);
    ref.rows.assign(ref.height, std::vector<png_byte>(png_get_rowbytes(png, info)));
    for (auto& r : ref.rows) pointers.push_back(r.data());
    png_read_image(png, pointers.data());
    ref.ok = true;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return ref;
}

void ExpectSamePixels(const Dib* dib, const Reference& ref) {
  ASSERT_EQ(dib->header.width, ref.width);
  ASSERT_EQ(dib->header.height, ref.height);
  ASSERT_EQ(dib->header.bitCount, ref.bits);
  const int bytesPerPixel = ref.bits / 8;
  for (int y = 0; y < ref.height; ++y) {
    const uint8_t* row = dib->bits + static_cast<size_t>(ref.height - 1 - y) * dib->stride;
    for (int x = 0; x < ref.width; ++x) {
      const uint8_t* p = row + x * bytesPerPixel;
      const png_byte* q = ref.rows[y].data() + x * bytesPerPixel;
      if (bytesPerPixel == 1) {
        ASSERT_EQ(p[0], q[0]) << "index at " << x << "," << y;
      } else {
        ASSERT_EQ(p[0], q[2]) << "blue at " << x << "," << y;
        ASSERT_EQ(p[1], q[1]) << "green at " << x << "," << y;
        ASSERT_EQ(p[2], q[0]) << "red at " << x << "," << y;
      }
    }
    for (uint32_t pad = ref.width * bytesPerPixel; pad < dib->stride; ++pad) ASSERT_EQ(row[pad], 0);
  }
  ASSERT_EQ(dib->header.clrUsed, ref.palette.size());
  for (size_t k = 0; k < ref.palette.size(); ++k) {
    EXPECT_EQ(dib->colors[k].red, ref.palette[k].red);
    EXPECT_EQ(dib->colors[k].green, ref.palette[k].green);
    EXPECT_EQ(dib->colors[k].blue, ref.palette[k].blue);
    EXPECT_EQ(dib->colors[k].reserved, 0);
  }
}

bool IsCorrupt(const std::string& path) {
  const std::string name = path.substr(path.find_last_of('/') + 1);
  return name[0] == 'x';
}

TEST(IFReadPNG, DecodesPngSuiteAsLibpngDoesAfterTheSameTransformations) {
  const auto files = tv::test::SharedDataFiles("png", ".png");
  if (files.empty()) GTEST_SKIP() << "shared data absent";
  int decoded = 0;
  for (const std::string& path : files) {
    if (IsCorrupt(path)) continue;
    SCOPED_TRACE(path);
    const Reference ref = DecodeWithLibpng(path);
    ASSERT_TRUE(ref.ok);
    Dib* dib = nullptr;
    ASSERT_EQ(IFReadPNG(path.c_str(), &dib, nullptr, nullptr, nullptr), 1);
    ExpectSamePixels(dib, ref);
    DibDelete(dib);
    ++decoded;
  }
  EXPECT_GT(decoded, 150);
}

TEST(IFReadPNG, FailsCleanlyOnCorruptPngSuiteFilesAndWritesNothing) {
  const auto files = tv::test::SharedDataFiles("png", ".png");
  if (files.empty()) GTEST_SKIP() << "shared data absent";
  for (const std::string& path : files) {
    if (!IsCorrupt(path)) continue;
    SCOPED_TRACE(path);
    Dib* dib = reinterpret_cast<Dib*>(0x1);
    int32_t w = -7, h = -7, bits = -7;
    EXPECT_EQ(IFReadPNG(path.c_str(), &dib, &w, &h, &bits), 0);
    EXPECT_EQ(dib, reinterpret_cast<Dib*>(0x1));
    EXPECT_EQ(w + h + bits, -21);
  }
}

// Output types and layout, on the PngSuite files that show them.
TEST(IFReadPNG, ChoosesPaletteOrTrueColourByTransparency) {
  struct Case {
    const char* file;
    int32_t bits;
    uint32_t colours;
  } cases[] = {
      {"basn3p04.png", 8, 15},  // 4-bit palette, no tRNS: 8-bit with the PNG's palette
      {"tbbn3p08.png", 24, 0},  // palette with tRNS
      {"basn0g01.png", 24, 0},  // 1-bit gray
      {"basn2c16.png", 24, 0},  // 16-bit RGB
      {"basi6a08.png", 24, 0},  // interlaced RGBA
  };
  for (const Case& c : cases) {
    const std::string path = tv::test::SharedData(std::string("png/") + c.file);
    TV_SKIP_IF_EMPTY(path);
    SCOPED_TRACE(c.file);
    Dib* dib = nullptr;
    int32_t w = 0, h = 0, bits = 0;
    ASSERT_EQ(IFReadPNG(path.c_str(), &dib, &w, &h, &bits), 1);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 32);
    EXPECT_EQ(bits, c.bits);
    EXPECT_EQ(dib->header.clrUsed, c.colours);
    DibDelete(dib);
  }
}

TEST(IFReadPNG, OneBitGrayBecomesEqualRedGreenBlue) {
  const std::string path = tv::test::SharedData("png/basn0g01.png");
  TV_SKIP_IF_EMPTY(path);
  Dib* dib = nullptr;
  ASSERT_EQ(IFReadPNG(path.c_str(), &dib, nullptr, nullptr, nullptr), 1);
  int black = 0, white = 0;
  for (int i = 0; i < 32 * 32; ++i) {
    const uint8_t* p = dib->bits + (i / 32) * dib->stride + (i % 32) * 3;
    EXPECT_EQ(p[0], p[1]);
    EXPECT_EQ(p[1], p[2]);
    black += p[0] == 0;
    white += p[0] == 255;
  }
  EXPECT_EQ(black + white, 32 * 32);
  DibDelete(dib);
}

// Writes an 8-bit RGBA (or RGB) PNG of the given pixels with libpng.
std::string WritePng(const tv::test::TempDir& dir, const std::string& name, int w, int h,
                     bool alpha, const std::vector<uint8_t>& pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = w;
  image.height = h;
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  const std::string path = dir.file(name);
  EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr));
  return path;
}

TEST(IFReadPNG, BlendsTransparencyAgainstWhiteWithoutBackgroundChunk) {
  tv::test::TempDir dir;
  // transparent red, opaque blue, half-transparent black
  const std::string path =
      WritePng(dir, "a.png", 3, 1, true, {255, 0, 0, 0, 0, 0, 255, 255, 0, 0, 0, 128});
  Dib* dib = nullptr;
  int32_t bits = 0;
  ASSERT_EQ(IFReadPNG(path.c_str(), &dib, nullptr, nullptr, &bits), 1);
  EXPECT_EQ(bits, 24);
  const uint8_t* p = dib->bits;
  EXPECT_EQ(std::vector<uint8_t>(p, p + 6), (std::vector<uint8_t>{255, 255, 255, 255, 0, 0}));
  EXPECT_GT(p[6], 100);  // half way between black and white, whatever the gamma
  EXPECT_LT(p[6], 200);
  DibDelete(dib);
}

TEST(IFReadPNG, StoresTopRowLastWithRowsPaddedToFourBytes) {
  tv::test::TempDir dir;
  std::vector<uint8_t> pixels(5 * 2 * 3, 0);
  for (int x = 0; x < 5; ++x) pixels[x * 3] = 200;           // top row red
  for (int x = 0; x < 5; ++x) pixels[15 + x * 3 + 2] = 100;  // bottom row blue
  const std::string path = WritePng(dir, "s.png", 5, 2, false, pixels);
  Dib* dib = nullptr;
  ASSERT_EQ(IFReadPNG(path.c_str(), &dib, nullptr, nullptr, nullptr), 1);
  ASSERT_EQ(dib->stride, 16u);
  EXPECT_EQ(dib->bits[0], 100);       // bottom row first: blue byte
  EXPECT_EQ(dib->bits[15], 0);        // padding
  EXPECT_EQ(dib->bits[16 + 2], 200);  // top row last: red byte
  EXPECT_EQ(dib->bits[16 + 12 + 2], 200);
  DibDelete(dib);

  const std::string palette = tv::test::SharedData("png/s05n3p02.png");
  TV_SKIP_IF_EMPTY(palette);
  ASSERT_EQ(IFReadPNG(palette.c_str(), &dib, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(dib->header.bitCount, 8);
  EXPECT_EQ(dib->stride, 8u);
  DibDelete(dib);
}

// A PNG signature and an IHDR chunk with a correct CRC, then nothing.
std::string HeaderOnly(uint32_t width, uint32_t height) {
  std::string chunk = "IHDR";
  for (uint32_t v : {width, height})
    for (int s = 24; s >= 0; s -= 8) chunk += char(v >> s & 0xFF);
  chunk += std::string("\x08\x02\x00\x00\x00", 5);
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), chunk.size());
  std::string out("\x89PNG\r\n\x1a\n\0\0\0\x0d", 12);
  out += chunk;
  for (int s = 24; s >= 0; s -= 8) out += char(crc >> s & 0xFF);
  return out;
}

TEST(IFReadPNG, RefusesBadInputWithoutWritingOutputs) {
  tv::test::TempDir dir;
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"seven signature bytes", std::string("\x89PNG\r\n\x1a", 7)},
      {"not a PNG", "GIF89a......................"},
      {"signature only", std::string("\x89PNG\r\n\x1a\n", 8)},
      {"header cut short", HeaderOnly(32, 32).substr(0, 20)},
      {"no image data", HeaderOnly(32, 32)},
      {"wider than the side limit", HeaderOnly(100000, 1)},
      {"more pixels than the memory bound", HeaderOnly(16000, 16000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.write("bad.png", c.bytes);
    Dib* dib = nullptr;
    int32_t w = -1;
    EXPECT_EQ(IFReadPNG(path.c_str(), &dib, &w, nullptr, nullptr), 0);
    EXPECT_EQ(dib, nullptr);
    EXPECT_EQ(w, -1);
  }
  Dib* dib = nullptr;
  EXPECT_EQ(IFReadPNG(dir.file("missing.png").c_str(), &dib, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(IFReadPNG(nullptr, &dib, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(
      IFReadPNG(dir.write("ok.png", HeaderOnly(1, 1)).c_str(), nullptr, nullptr, nullptr, nullptr),
      0);
}

}  // namespace
