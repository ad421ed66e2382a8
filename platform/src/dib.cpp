// Device-independent bitmaps: header, colour table and bottom-up pixel rows.
#include "tv/dib.h"

#include <cstdlib>
#include <cstring>

#include "tv/export_guard.h"

// A header and colour table must match the 40- and 4-byte records of a bitmap file, since readers
// copy them bytewise.
static_assert(sizeof(TvBitmapInfoHeader) == 40, "bitmap information header is 40 bytes");
static_assert(sizeof(TvRgbQuad) == 4, "colour table entry is 4 bytes");

namespace {
bool SupportedDepth(uint16_t bitCount) {
  return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24 || bitCount == 32;
}

// Rows are padded to whole 32-bit words: width 3 at 24 bits is 72 bits, so (72 + 31) / 32 * 4 = 12
// bytes. A result of 0 stands for an unsupported depth, a width below 1 or a row over
// TV_DIB_MAX_BYTES, and callers treat it as failure.
uint32_t Stride(int32_t width, uint16_t bitCount) {
  if (width <= 0 || !SupportedDepth(bitCount)) return 0;
  const uint64_t bits = static_cast<uint64_t>(width) * bitCount;
  const uint64_t stride = (bits + 31) / 32 * 4;
  return stride > TV_DIB_MAX_BYTES ? 0 : static_cast<uint32_t>(stride);
}

// Only a positive (bottom-up) height and uncompressed pixels are accepted. The pixels start
// zeroed, size and planes are overwritten, and clrUsed becomes the number of colours copied, at
// most 256. Release the result with DibDelete.
Dib* Create(const TvBitmapInfoHeader* header, const TvRgbQuad* colors, uint32_t colorCount) {
  if (!header || header->height <= 0 || header->compression != 0) return nullptr;
  const uint32_t stride = Stride(header->width, header->bitCount);
  if (stride == 0) return nullptr;
  const uint64_t bytes = static_cast<uint64_t>(stride) * static_cast<uint32_t>(header->height);
  if (bytes > TV_DIB_MAX_BYTES) return nullptr;
  Dib* dib = static_cast<Dib*>(std::calloc(1, sizeof(Dib)));
  if (!dib) return nullptr;
  dib->bits = static_cast<uint8_t*>(std::calloc(bytes, 1));
  if (!dib->bits) {
    std::free(dib);
    return nullptr;
  }
  dib->header = *header;
  dib->header.size = sizeof(TvBitmapInfoHeader);
  dib->header.planes = 1;
  const uint32_t kept = colors ? (colorCount < 256 ? colorCount : 256) : 0;
  if (kept) std::memcpy(dib->colors, colors, kept * sizeof(TvRgbQuad));
  dib->header.clrUsed = kept;
  dib->stride = stride;
  return dib;
}

}  // namespace

extern "C" uint32_t DibStride(int32_t width, uint16_t bitCount) {
  return tv::Guarded(0u, [&] { return Stride(width, bitCount); });
}

extern "C" Dib* DibCreate(const TvBitmapInfoHeader* header, const TvRgbQuad* colors,
                          uint32_t colorCount) {
  return tv::Guarded(nullptr, [&] { return Create(header, colors, colorCount); });
}

// Null is ignored; the pixel block is freed before the struct that points at it.
extern "C" void DibDelete(Dib* dib) {
  tv::Guarded([&] {
    if (!dib) return;
    std::free(dib->bits);
    std::free(dib);
  });
}
