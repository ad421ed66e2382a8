// The files of the cases, written once while the allocator works.
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "export_cases.h"
#include "trackvault/trackvault.h"
#include "tv/dib.h"

namespace tv::test {
namespace {

// Twelve tiles of 32 by 32 pixels, written by the constructor as 0.bmp to 11.bmp.
constexpr int kTileSide = 32, kTileColumns = 4, kTileRows = 3;

// Twelve fixes a second apart, in two segments.
std::string IgcText() {
  std::string text = "AXXXTEST\r\nHFDTE140726\r\n";
  for (int i = 0; i < 12; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "B1030%02d47%05dN011%05dEA%05d%05d\r\n", i, 100 * i, 150 * i,
                  1000 + i, 1000 + i);
    text += line;
    // Inserted after the sixth fix, so six fixes fall on each side of it.
    if (i == 5) text += "LXCG     TRX0\r\n";
  }
  return text;
}

void PutLittleEndian(std::string& out, uint32_t v, int bytes) {
  // Low byte first: v = 0x0102 with bytes = 2 appends 0x02, then 0x01.
  for (int k = 0; k < bytes; ++k) out += char(v >> (8 * k) & 0xFF);
}

// A 24-bit bitmap file of one tile, its colour telling the tile.
std::string TileBitmap(int index) {
  // 32 * 32 * 3 = 3072 bytes; each 96-byte row is a multiple of four, so rows need no padding.
  const uint32_t pixelBytes = kTileSide * kTileSide * 3;
  std::string file = "BM";
  // 54 header bytes plus the pixels: 3126 for each tile.
  PutLittleEndian(file, 54 + pixelBytes, 4);
  PutLittleEndian(file, 0, 4);
  PutLittleEndian(file, 54, 4);
  for (uint32_t v : {40u, uint32_t(kTileSide), uint32_t(kTileSide)}) PutLittleEndian(file, v, 4);
  PutLittleEndian(file, 1, 2);
  PutLittleEndian(file, 24, 2);
  for (int k = 0; k < 6; ++k) PutLittleEndian(file, 0, 4);
  for (uint32_t p = 0; p < kTileSide * kTileSide; ++p)
    file += std::string{char(index * 20), char(p % 256), char(p / 256)};
  return file;
}

std::string WritePng(const TempDir& dir) {
  const std::string path = dir.file("picture.png");
  std::vector<uint8_t> rgb(8 * 8 * 3);
  for (size_t k = 0; k < rgb.size(); ++k) rgb[k] = uint8_t(k * 7);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = image.height = 8;
  image.format = PNG_FORMAT_RGB;
  // Row stride 0 lets libpng take packed rows of 24 bytes; the result is not checked.
  png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr);
  return path;
}

}  // namespace

Fixture::Fixture() {
  Fixture& f = *this;
  PlatformSetMessageHandler([](const char*, const char*, void*) {}, nullptr);
  PlatformSetDisplaySize(64, 64);
  f.igc = f.dir.write("flight.igc", IgcText());
  for (int i = 0; i < kTileColumns * kTileRows; ++i)
    f.dir.write(std::to_string(i) + ".bmp", TileBitmap(i));
  f.bmp = f.dir.file("5.bmp");
  f.mapInfo =
      f.dir.write("m_MapInfoFile.dat", "Tavrel CE\n100\nbmp\n4\n3\n48\n10\n47\n11\n32\n32\n24\n");
  f.png = WritePng(f.dir);
  // The store must be filled before the POT files and the native file are written from it.
  FillStore();
  f.pot = f.dir.file("tracks.pot");
  WritePOTFile_TVTK(f.pot.c_str(), TVTK_KIND_TRACKS, "WGS 84", "WGS 84", 0, 0, 0, 0, 0);
  f.potWaypoints = f.dir.file("waypoints.pot");
  WritePOTFile_TVTK(f.potWaypoints.c_str(), TVTK_KIND_WAYPOINTS, "WGS 84", "WGS 84", 0, 0, 0, 0, 0);
  f.native = f.dir.file("store.tvk");
  Save_TVTK(f.native.c_str());
  f.savedNative = f.dir.file("saved.tvk");
  f.writtenIgc = f.dir.file("written.igc");
  f.writtenPot = f.dir.file("written.pot");
  f.writtenKml = f.dir.file("written.kml");
}

const Fixture& TheFixture() {
  // Built on the first call only. Call() invokes this before StartCounting, so no allocation is
  // refused while the files are written.
  static const Fixture fixture;
  return fixture;
}

}  // namespace tv::test
