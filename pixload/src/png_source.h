// The buffered file reader that feeds libpng.
#ifndef PIXLOAD_PNG_SOURCE_H
#define PIXLOAD_PNG_SOURCE_H

#include <png.h>

#include <cstddef>
#include <cstdio>

namespace pixload {

// Bytes read from the file at a time.
constexpr size_t kSourceBufferBytes = 512;

// Plain data only: it lives across libpng's longjmp.
struct PngSource {
  FILE* file;
  size_t pos;  // next unread byte of buffer
  size_t len;  // bytes of buffer that hold file data
  unsigned char buffer[kSourceBufferBytes];
};

// Opens `path`; false when it cannot be opened.
bool SourceOpen(PngSource* s, const char* path);
void SourceClose(PngSource* s);
// Reads exactly n bytes into out; false when the file ends first.
bool SourceRead(PngSource* s, unsigned char* out, size_t n);
// libpng read callback over a PngSource: raises "Read Error" on a short read.
void SourceReadCallback(png_structp png, png_bytep out, size_t n);

}  // namespace pixload

#endif
