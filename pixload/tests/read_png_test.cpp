#include <gtest/gtest.h>
#include <png.h>
#include <stb_image.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "pixload/pixload.h"
#include "tv/testsupport.h"

namespace {

// The chunk fields of a PNG file that decide the loader's transformations,
// read straight from the file's bytes.
struct PngChunks {
  int bitDepth = 0, colorType = 0;
  bool transparency = false;        // tRNS
  std::vector<uint8_t> palette;     // PLTE, red, green, blue per entry
  std::vector<uint8_t> background;  // bKGD as stored
  double fileGamma = 0.45455;       // gAMA, or the value assumed without one
};

uint32_t BigEndian32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
         uint32_t(uint8_t(b[at + 2])) << 8 | uint8_t(b[at + 3]);
}

PngChunks ReadChunks(const std::string& bytes) {
  PngChunks c;
  for (size_t at = 8; at + 12 <= bytes.size();) {
    const uint32_t length = BigEndian32(bytes, at);
    const std::string type = bytes.substr(at + 4, 4);
    if (at + 12 + length > bytes.size()) break;
    const std::string body = bytes.substr(at + 8, length);
    if (type == "IHDR") {
      c.bitDepth = uint8_t(body[8]);
      c.colorType = uint8_t(body[9]);
    } else if (type == "PLTE") {
      c.palette.assign(body.begin(), body.end());
    } else if (type == "tRNS") {
      c.transparency = true;
    } else if (type == "bKGD") {
      c.background.assign(body.begin(), body.end());
    } else if (type == "gAMA") {
      c.fileGamma = BigEndian32(body, 0) / 100000.0;
    }
    at += 12 + length;
  }
  return c;
}

// Display gamma the loader corrects for.
constexpr double kScreenGamma = 2.2;

// How far a channel (0..255) may lie from the exact value, and why:
// rounding to 8 bits;
constexpr double kRounding = 0.5;
// 16-bit samples reach 8 bits through libpng's 16-bit gamma tables, which
// index only the top bits of a sample (up to 1.65 levels seen in PngSuite);
constexpr double kSixteenBitLevels = 2.0;
// a flattened pixel is compared in linear light: libpng blends in linear
// light held in 8 bits (reduced 16 for 16-bit images) and rounds before and
// after the blend, which puts a dark half-transparent pixel over a black
// background up to 11 levels off on screen, yet at most 1.11 steps of 8-bit
// linear light (in PngSuite);
constexpr double kBlendSteps = 1.5;
// libpng leaves a gamma correction within 5 % of none undone (its
// threshold), where a pixel may then take the uncorrected value.
constexpr double kGammaThreshold = 0.05;

// The way from a file's channel values to the screen's: transparency is
// flattened in linear light, which the display gamma then encodes.
struct GammaPath {
  // A channel value of the file (0..1) in linear light.
  double ToLinear(double value) const { return std::pow(value, 1.0 / fileGamma); }
  // Linear light as the screen shows it (0..255, unrounded).
  double ToScreen(double linear) const { return 255.0 * std::pow(linear, 1.0 / kScreenGamma); }
  // A screen value (0..255) back in linear light.
  double FromScreen(double value) const {
    return std::pow(std::clamp(value, 0.0, 255.0) / 255.0, kScreenGamma);
  }
  // Whether a correction this close to none may be left undone.
  bool MayStayUncorrected() const {
    return std::fabs(1.0 / (fileGamma * kScreenGamma) - 1.0) <= kGammaThreshold;
  }
  double fileGamma;
};

// The background colour (0..1 per channel, in the file's encoding) that
// transparency is flattened against: the bKGD colour expanded as the image
// is, else white.
std::array<double, 3> Background(const PngChunks& c) {
  const std::vector<uint8_t>& b = c.background;
  if (b.empty()) return {1.0, 1.0, 1.0};
  if (c.colorType == 3) {
    const size_t i = 3 * size_t(b[0]);
    return {c.palette[i] / 255.0, c.palette[i + 1] / 255.0, c.palette[i + 2] / 255.0};
  }
  const double top = double((1 << c.bitDepth) - 1);
  auto sample = [&](size_t k) { return double(b[2 * k] << 8 | b[2 * k + 1]) / top; };
  if (c.colorType == 0 || c.colorType == 4) return {sample(0), sample(0), sample(0)};
  return {sample(0), sample(1), sample(2)};
}

// One channel of a file's pixel on its way to the screen.
struct Channel {
  double value;   // in the file's encoding, 0..1
  double linear;  // flattened against the background, in linear light
};

// What the loader should give for a PNG file, from stb_image's decode (a
// decoder that shares no code with libpng) and the transformations of the
// loader: 16 bits to 8; palette, gray and tRNS expanded; transparency
// flattened against the background in linear light; gamma corrected for
// the display. Palette images without tRNS stay palette bitmaps whose
// colour table holds the corrected palette.
struct Expected {
  bool ok = false;
  bool palette = false;
  bool wide = false;  // 16-bit samples
  int width = 0, height = 0;
  GammaPath gamma{0.0};
  std::vector<std::array<Channel, 3>> pixels;  // top-down
  std::vector<double> alpha;                   // 0..1
  std::vector<std::array<double, 3>> colors;   // palette entries, 0..1
};

Expected ExpectedFor(const std::string& path) {
  Expected e;
  const PngChunks c = ReadChunks(tv::test::ReadFile(path));
  e.wide = c.bitDepth == 16;
  e.gamma = GammaPath{c.fileGamma};
  e.palette = c.colorType == 3 && !c.transparency;
  if (e.palette) {
    for (size_t i = 0; i + 2 < c.palette.size() && e.colors.size() < 256; i += 3)
      e.colors.push_back(
          {c.palette[i] / 255.0, c.palette[i + 1] / 255.0, c.palette[i + 2] / 255.0});
  }
  int channels = 0;
  void* decoded =
      e.wide ? static_cast<void*>(stbi_load_16(path.c_str(), &e.width, &e.height, &channels, 4))
             : static_cast<void*>(stbi_load(path.c_str(), &e.width, &e.height, &channels, 4));
  if (!decoded) return e;
  auto sample = [&](size_t i) {
    return e.wide ? static_cast<const uint16_t*>(decoded)[i] / 65535.0
                  : static_cast<const uint8_t*>(decoded)[i] / 255.0;
  };
  const std::array<double, 3> background = Background(c);
  for (size_t p = 0; p < size_t(e.width) * e.height; ++p) {
    const double a = sample(4 * p + 3);
    std::array<Channel, 3> pixel;
    for (int k = 0; k < 3; ++k) {
      const double v = sample(4 * p + k);
      pixel[k] = {v, e.gamma.ToLinear(v) * a + e.gamma.ToLinear(background[k]) * (1.0 - a)};
    }
    e.pixels.push_back(pixel);
    e.alpha.push_back(a);
  }
  stbi_image_free(decoded);
  e.ok = true;
  return e;
}

// Whether a screen value `got` (0..255) is the loader's rendering of a
// channel of the file.
bool Matches(double got, const Channel& c, double alpha, const Expected& e) {
  if (alpha > 0.0 && alpha < 1.0) {
    const double lo = e.gamma.FromScreen(got - kRounding), hi = e.gamma.FromScreen(got + kRounding);
    const double off = c.linear < lo ? lo - c.linear : c.linear > hi ? c.linear - hi : 0.0;
    return off * 255.0 <= kBlendSteps;
  }
  const double tolerance = e.wide ? kSixteenBitLevels : kRounding;
  if (std::fabs(got - e.gamma.ToScreen(c.linear)) <= tolerance) return true;
  return alpha == 1.0 && e.gamma.MayStayUncorrected() &&
         std::fabs(got - 255.0 * c.value) <= tolerance;
}

// Checks the loader's bitmap against the expected image: layout, colour
// table and every pixel (reporting the first pixel that differs).
void ExpectImage(const Dib* dib, const Expected& e) {
  ASSERT_EQ(dib->header.width, e.width);
  ASSERT_EQ(dib->header.height, e.height);
  ASSERT_EQ(dib->header.bitCount, e.palette ? 8 : 24);
  ASSERT_EQ(dib->header.clrUsed, e.colors.size());
  for (size_t i = 0; i < e.colors.size(); ++i) {
    const TvRgbQuad& q = dib->colors[i];
    const uint8_t got[3] = {q.red, q.green, q.blue};
    for (int k = 0; k < 3; ++k) {
      const Channel c{e.colors[i][k], e.gamma.ToLinear(e.colors[i][k])};
      EXPECT_TRUE(Matches(got[k], c, 1.0, e)) << "colour " << i << " channel " << k;
    }
    EXPECT_EQ(q.reserved, 0);
  }
  const int bytesPerPixel = e.palette ? 1 : 3;
  for (int y = 0; y < e.height; ++y) {
    const uint8_t* row = dib->bits + size_t(e.height - 1 - y) * dib->stride;
    for (int x = 0; x < e.width; ++x) {
      const size_t p = size_t(y) * e.width + x;
      uint8_t got[3];
      if (e.palette) {
        const TvRgbQuad& q = dib->colors[row[x]];
        got[0] = q.red, got[1] = q.green, got[2] = q.blue;
      } else {
        got[0] = row[3 * x + 2], got[1] = row[3 * x + 1], got[2] = row[3 * x];
      }
      for (int k = 0; k < 3; ++k) {
        const Channel& c = e.pixels[p].at(k);
        ASSERT_TRUE(Matches(got[k], c, e.alpha[p], e))
            << "pixel " << x << "," << y << " channel " << k << ": " << int(got[k])
            << ", the file's value " << c.value * 255.0 << " at alpha " << e.alpha[p];
      }
    }
    for (uint32_t pad = e.width * bytesPerPixel; pad < dib->stride; ++pad) ASSERT_EQ(row[pad], 0);
  }
}

// Path of a PngSuite file; the suite is part of the repository's test data.
std::string SuiteFile(const std::string& name) {
  const std::string path = tv::test::SharedData("png/" + name);
  EXPECT_FALSE(path.empty()) << tv::test::MissingDataReason("png/" + name);
  return path;
}

bool IsCorrupt(const std::string& path) {
  const std::string name = path.substr(path.find_last_of('/') + 1);
  return name[0] == 'x';
}

// Every PngSuite image that is not damaged, against an independent decode.
TEST(IFReadPNG, DecodesPngSuiteAsAnIndependentDecoderDoes) {
  const auto files = tv::test::SharedDataFiles("png", ".png");
  ASSERT_FALSE(files.empty()) << tv::test::MissingDataReason("png/");
  for (const std::string& path : files) {
    if (IsCorrupt(path)) continue;
    SCOPED_TRACE(path);
    const Expected e = ExpectedFor(path);
    ASSERT_TRUE(e.ok) << stbi_failure_reason();
    Dib* dib = nullptr;
    ASSERT_EQ(IFReadPNG(path.c_str(), &dib, nullptr, nullptr, nullptr), 1);
    ExpectImage(dib, e);
    DibDelete(dib);
  }
}

TEST(IFReadPNG, FailsCleanlyOnCorruptPngSuiteFilesAndWritesNothing) {
  const auto files = tv::test::SharedDataFiles("png", ".png");
  ASSERT_FALSE(files.empty()) << tv::test::MissingDataReason("png/");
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
    SCOPED_TRACE(c.file);
    const std::string path = SuiteFile(c.file);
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
  const std::string path = SuiteFile("basn0g01.png");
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
  ExpectImage(dib, ExpectedFor(path));  // the half-transparent black, in linear light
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

  const std::string palette = SuiteFile("s05n3p02.png");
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
