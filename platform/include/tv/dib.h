// Device-independent bitmaps, the BMP file reader and the primary display
// size: the bitmap services the map libraries stand on. Pixel drawing itself
// (device contexts, copies, text) is cairo's and lives with its users.
#ifndef TV_DIB_H
#define TV_DIB_H

#include <stdint.h>

#include "tv/platform.h"

#ifdef __cplusplus
extern "C" {
#endif

// The 40-byte bitmap information header of a device-independent bitmap.
typedef struct TvBitmapInfoHeader {
  uint32_t size;          // 40
  int32_t width;          // pixels
  int32_t height;         // pixels; positive: rows are stored bottom-up
  uint16_t planes;        // 1
  uint16_t bitCount;      // bits per pixel: 1, 4, 8, 24 or 32
  uint32_t compression;   // 0: uncompressed
  uint32_t sizeImage;     // bytes of pixel memory, 0 allowed
  int32_t xPelsPerMeter;  // horizontal resolution, pixels per metre
  int32_t yPelsPerMeter;  // vertical resolution, pixels per metre
  uint32_t clrUsed;       // colour table entries (0: all 2^bitCount for 8 bits or less)
  uint32_t clrImportant;  // 0
} TvBitmapInfoHeader;

// One colour table entry: blue, green, red, then a zero byte.
typedef struct TvRgbQuad {
  uint8_t blue, green, red, reserved;
} TvRgbQuad;

// A caller-owned bitmap: the header, the colour table and the pixel memory.
// Rows are bottom-up (the first row in memory is the bottom row of the
// picture), each padded with zeros to a multiple of 4 bytes; 24- and 32-bit
// pixels are stored blue, green, red (then an unused byte for 32 bits).
typedef struct Dib {
  TvBitmapInfoHeader header;
  TvRgbQuad colors[256];  // the first header.clrUsed entries are valid
  uint32_t stride;        // bytes per row
  uint8_t* bits;          // stride x header.height bytes
} Dib;

// Largest pixel memory a Dib may have, in bytes (256 MiB): a bound that no
// map tile or picture comes near and that keeps crafted headers harmless.
#define TV_DIB_MAX_BYTES (256u * 1024u * 1024u)

// Bytes per row of a bitmap `width` pixels wide at `bitCount` bits per pixel,
// padded to 4 bytes; 0 when the width or depth is not supported.
TV_PLATFORM_API uint32_t DibStride(int32_t width, uint16_t bitCount);
// New bitmap of the header's width, positive height and depth (1, 4, 8, 24,
// 32 bits; uncompressed) with zero-filled pixels. `colors` holds `colorCount`
// table entries (at most 256 are kept; may be null). The header is stored
// with size 40, planes 1 and clrUsed = the kept entries. Returns null when the
// header is not supported or the pixels would exceed TV_DIB_MAX_BYTES.
TV_PLATFORM_API Dib* DibCreate(const TvBitmapInfoHeader* header, const TvRgbQuad* colors,
                               uint32_t colorCount);
// Releases a bitmap of DibCreate or DibReadBmpFile; null is ignored.
TV_PLATFORM_API void DibDelete(Dib* dib);
// Reads an uncompressed 1-, 4-, 8-, 24- or 32-bit Windows bitmap file (top-down
// files are turned bottom-up). Returns null for a missing, damaged, compressed
// or unsupported file.
TV_PLATFORM_API Dib* DibReadBmpFile(const char* path);

// Size of the primary display in pixels, which the host sets; 1920 x 1080
// until it does. Values below 1 are ignored.
TV_PLATFORM_API void PlatformSetDisplaySize(int32_t width, int32_t height);
TV_PLATFORM_API void PlatformGetDisplaySize(int32_t* width, int32_t* height);

#ifdef __cplusplus
}
#endif

#endif
