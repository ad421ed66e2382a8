// The map info file: signature, version, tile type, grid, map rectangle,
// tile size and colour depth, one per line.
#ifndef TILECANVAS_MAP_INFO_H
#define TILECANVAS_MAP_INFO_H

#include <cstdint>
#include <string>

#include "panframe/panframe.h"

namespace tilecanvas {

// Newest map info file version this reader accepts.
constexpr int32_t kMaxMapInfoVersion = 101;

struct MapInfoHeader {
  char signature[16];  // "Tavrel CE"
  int32_t version;     // a map counts as loaded while this is not 0
  char extension[4];   // tile file extension as written, at most 3 characters
  int32_t columns;
  int32_t rows;
  GeoRect rect;        // the whole map, degrees
  int32_t tileWidth;   // pixels
  int32_t tileHeight;  // pixels
  int32_t colorDepth;  // bits per pixel; kept, not used for drawing
};

// Reads the lines of a map info file held in `text` into `header`. Returns
// true when the file was accepted (its tile height or colour depth line was
// read); false after a wrong signature or version (shown to the user through
// the platform's message handler) or when the file ends too early. On false
// the header is left as far as it was read; the caller clears it.
bool ParseMapInfo(const std::string& text, MapInfoHeader* header);

// Reads a whole map info file (at most its first megabyte); false when it
// cannot be opened or read.
bool ReadMapInfoFile(const char* path, std::string* text);

}  // namespace tilecanvas

#endif
