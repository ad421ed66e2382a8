// Pixload: reads a PNG file into a bottom-up device-independent bitmap.
#ifndef PIXLOAD_PIXLOAD_H
#define PIXLOAD_PIXLOAD_H

#include <stdint.h>

#include "tv/dib.h"

#define PIXLOAD_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

// Reads the PNG file at `path` (a file system path) into a new bitmap.
// Palette images without transparency come back as 8-bit palette bitmaps
// (one colour table entry per palette entry); every other image as 24-bit
// blue-green-red. Transparency is flattened against the file's background
// colour (bKGD) or white, and gamma is corrected for a display gamma of 2.2.
// On success stores the bitmap in *bitmap (the caller releases it with
// DibDelete), the width and height in pixels and the bits per pixel (8 or 24)
// through those of `width`, `height`, `bitsPerPixel` that are not null, and
// returns 1. On failure (missing, damaged or not a PNG file, an image larger
// than 16384 pixels a side or 256 MiB of pixels, `bitmap` null, memory running
// out) returns 0 and writes nothing; no exception leaves it.
PIXLOAD_API int32_t IFReadPNG(const char* path, Dib** bitmap, int32_t* width, int32_t* height,
                              int32_t* bitsPerPixel);

#ifdef __cplusplus
}
#endif

#endif
