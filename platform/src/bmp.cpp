// Reader of uncompressed Windows bitmap files into a Dib.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "tv/dib.h"
#include "tv/export_guard.h"

namespace {

constexpr size_t kFileHeaderBytes = 14;  // "BM", file size, two reserved words, pixel offset
constexpr size_t kInfoHeaderBytes = 40;  // the smallest information header read here

uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

struct CloseFile {
  void operator()(FILE* f) const { std::fclose(f); }
};

// The whole file, or empty when it cannot be read or is larger than any
// bitmap we accept. The file is closed also when the buffer cannot grow.
std::vector<uint8_t> ReadWhole(const char* path) {
  std::vector<uint8_t> bytes;
  const std::unique_ptr<FILE, CloseFile> f(path ? std::fopen(path, "rb") : nullptr);
  if (!f) return bytes;
  uint8_t block[65536];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, f.get())) > 0) {
    if (bytes.size() + n > TV_DIB_MAX_BYTES + 65536u) {
      bytes.clear();
      break;
    }
    bytes.insert(bytes.end(), block, block + n);
  }
  return bytes;
}

// Header fields of a file, checked against the bytes that follow them.
bool ParseHeader(const std::vector<uint8_t>& file, TvBitmapInfoHeader* h, uint32_t* pixelOffset,
                 uint32_t* infoBytes) {
  if (file.size() < kFileHeaderBytes + kInfoHeaderBytes) return false;
  const uint8_t* p = file.data();
  if (p[0] != 'B' || p[1] != 'M') return false;
  *pixelOffset = U32(p + 10);
  *infoBytes = U32(p + 14);
  if (*infoBytes < kInfoHeaderBytes || *infoBytes > file.size() - kFileHeaderBytes) return false;
  const uint8_t* i = p + kFileHeaderBytes;
  std::memset(h, 0, sizeof *h);
  h->width = static_cast<int32_t>(U32(i + 4));
  h->height = static_cast<int32_t>(U32(i + 8));
  h->planes = U16(i + 12);
  h->bitCount = U16(i + 14);
  h->compression = U32(i + 16);
  h->xPelsPerMeter = static_cast<int32_t>(U32(i + 24));
  h->yPelsPerMeter = static_cast<int32_t>(U32(i + 28));
  h->clrUsed = U32(i + 32);
  return h->compression == 0 && h->height != 0 && h->height != INT32_MIN;
}

// Colour table entries of a palette file, bounded by 256 and by the bytes
// that stand between the information header and the pixels.
uint32_t ReadColors(const std::vector<uint8_t>& file, const TvBitmapInfoHeader& h,
                    uint32_t infoBytes, uint32_t pixelOffset, TvRgbQuad* colors) {
  if (h.bitCount > 8) return 0;
  uint32_t count = h.clrUsed ? h.clrUsed : 1u << h.bitCount;
  if (count > 256) count = 256;
  const size_t start = kFileHeaderBytes + infoBytes;
  const size_t end = pixelOffset < file.size() ? pixelOffset : file.size();
  const size_t room = end > start ? (end - start) / 4 : 0;
  if (count > room) count = static_cast<uint32_t>(room);
  std::memcpy(colors, file.data() + start, count * sizeof(TvRgbQuad));
  for (uint32_t k = 0; k < count; ++k) colors[k].reserved = 0;
  return count;
}

Dib* ReadBmpFile(const char* path) {
  const std::vector<uint8_t> file = ReadWhole(path);
  TvBitmapInfoHeader h;
  uint32_t pixelOffset = 0, infoBytes = 0;
  if (!ParseHeader(file, &h, &pixelOffset, &infoBytes)) return nullptr;
  const bool topDown = h.height < 0;
  const int32_t rows = topDown ? -h.height : h.height;
  const uint32_t stride = DibStride(h.width, h.bitCount);
  if (stride == 0 || pixelOffset > file.size()) return nullptr;
  if (static_cast<uint64_t>(stride) * static_cast<uint32_t>(rows) > file.size() - pixelOffset)
    return nullptr;
  TvRgbQuad colors[256];
  const uint32_t count = ReadColors(file, h, infoBytes, pixelOffset, colors);
  h.height = rows;
  Dib* dib = DibCreate(&h, colors, count);
  if (!dib) return nullptr;
  for (int32_t r = 0; r < rows; ++r) {
    const int32_t dest = topDown ? rows - 1 - r : r;
    std::memcpy(dib->bits + static_cast<size_t>(dest) * stride,
                file.data() + pixelOffset + static_cast<size_t>(r) * stride, stride);
  }
  return dib;
}

}  // namespace

extern "C" Dib* DibReadBmpFile(const char* path) {
  return tv::Guarded(nullptr, [&] { return ReadBmpFile(path); });
}
