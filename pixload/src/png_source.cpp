// The buffered file reader that feeds libpng.
#include "png_source.h"

#include <cstring>

namespace pixload {

// Feeds libpng from a file through a 512-byte buffer: SourceOpen resets the cursor, SourceRead
// drains the buffer and refills it when empty, and SourceReadCallback turns a short read into a
// libpng error.
bool SourceOpen(PngSource* s, const char* path) {
  s->pos = s->len = 0;
  s->file = path ? std::fopen(path, "rb") : nullptr;
  return s->file != nullptr;
}

void SourceClose(PngSource* s) {
  if (s->file) std::fclose(s->file);
  s->file = nullptr;
}

bool SourceRead(PngSource* s, unsigned char* out, size_t n) {
  while (n > 0) {
    if (s->pos == s->len) {
      s->len = std::fread(s->buffer, 1, sizeof s->buffer, s->file);
      s->pos = 0;
      // Zero bytes means end of file or a read error; bytes already copied stay in out.
      if (s->len == 0) return false;
    }
    size_t take = s->len - s->pos;
    if (take > n) take = n;
    std::memcpy(out, s->buffer + s->pos, take);
    s->pos += take;
    out += take;
    n -= take;
  }
  return true;
}

void SourceReadCallback(png_structp png, png_bytep out, size_t n) {
  auto* s = static_cast<PngSource*>(png_get_io_ptr(png));
  // png_error does not return here.
  if (!SourceRead(s, out, n)) png_error(png, "Read Error");
}

}  // namespace pixload
