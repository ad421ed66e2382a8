// mapgen --out DIR: writes the sample map (tiles 0.png ... and
// m_MapInfoFile.dat) covering 46.80-47.20 N, 10.70-11.45 E.
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "terrain.h"

namespace {

// 5 by 4 tiles of 256 pixels give a picture of 1280 by 1024 pixels over 0.75 degrees of longitude
// and 0.40 of latitude.
constexpr int kTile = 256, kColumns = 5, kRows = 4;
constexpr double kNorth = 47.20, kWest = 10.70, kSouth = 46.80, kEast = 11.45;
// Grid lines every tenth of a degree, to read positions off the picture.
constexpr double kGridStep = 0.1;

// Returns true when the pixel centre lies within half a pixel of the nearest multiple of
// kGridStep, so a grid line is drawn one pixel wide.
bool OnGridLine(double value, double pixelStep) {
  const double k = value / kGridStep;
  const double off = (k - std::floor(k + 0.5)) * kGridStep;
  return off >= -pixelStep * 0.5 && off < pixelStep * 0.5;
}

bool WriteTile(const std::string& dir, int column, int row) {
  // Degrees per pixel: 0.75/1280, about 0.000586 in longitude, and 0.40/1024, about 0.000391 in
  // latitude.
  const double lonStep = (kEast - kWest) / (kColumns * kTile);
  const double latStep = (kNorth - kSouth) / (kRows * kTile);
  std::vector<uint8_t> rgb;
  rgb.reserve(kTile * kTile * 3);
  for (int y = 0; y < kTile; ++y) {
    // The +0.5 samples the pixel centre; rows run south from kNorth across all tiles.
    const double lat = kNorth - (row * kTile + y + 0.5) * latStep;
    for (int x = 0; x < kTile; ++x) {
      const double lon = kWest + (column * kTile + x + 0.5) * lonStep;
      mapgen::Rgb c = mapgen::ReliefColour(lat, lon, latStep, lonStep);
      // Grid lines replace the relief colour.
      if (OnGridLine(lat, latStep) || OnGridLine(lon, lonStep)) c = mapgen::Rgb{90, 90, 90};
      rgb.insert(rgb.end(), {c.r, c.g, c.b});
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = image.height = kTile;
  image.format = PNG_FORMAT_RGB;
  // Tiles are numbered row by row, so column 0 of row 1 is 5.png.
  const std::string path = dir + "/" + std::to_string(row * kColumns + column) + ".png";
  // Row stride 0 asks libpng for tightly packed rows; a return of 0 from libpng means failure.
  return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

bool WriteMapInfo(const std::string& dir) {
  FILE* f = std::fopen((dir + "/m_MapInfoFile.dat").c_str(), "wb");
  if (!f) return false;
  std::fprintf(
      f,
      "Tavrel CE\r\n100\r\npng\r\n%d\r\n%d\r\n%.2f\r\n%.2f\r\n%.2f\r\n%.2f\r\n%d\r\n%d\r\n24\r\n",
      kColumns, kRows, kNorth, kWest, kSouth, kEast, kTile, kTile);
  // A write error can show up only when the file is closed, so the fclose result decides success.
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Exits with 2 for bad usage and 1 when writing fails.
  if (argc != 3 || std::strcmp(argv[1], "--out") != 0) {
    std::fprintf(stderr, "usage: mapgen --out DIR\n");
    return 2;
  }
  const std::string dir = argv[2];
  // Stops at the first tile it cannot write, leaving the earlier tiles on disk; the map info is
  // written only after every tile succeeded.
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c)
      if (!WriteTile(dir, c, r)) {
        std::fprintf(stderr, "mapgen: cannot write tile %d,%d in %s\n", c, r, dir.c_str());
        return 1;
      }
  if (!WriteMapInfo(dir)) {
    std::fprintf(stderr, "mapgen: cannot write %s/m_MapInfoFile.dat\n", dir.c_str());
    return 1;
  }
  return 0;
}
