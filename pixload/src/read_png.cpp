// IFReadPNG: a PNG file into a bottom-up 8-bit palette or 24-bit bitmap.
// libpng reports errors by longjmp, so everything the error path releases is
// plain data in one LoadState, and no object with a destructor lives across
// a libpng call.
#include <png.h>

#include <csetjmp>
#include <cstdlib>

#include "pixload/pixload.h"
#include "png_source.h"
#include "tv/export_guard.h"

namespace pixload {
namespace {

constexpr size_t kSignatureBytes = 8;
// Largest width or height accepted, in pixels: far above any tile or screen,
// far below what a crafted header could claim.
constexpr png_uint_32 kMaxSide = 16384;
// Largest single ancillary chunk libpng may allocate, in bytes.
constexpr png_alloc_size_t kMaxChunkBytes = 8u * 1024u * 1024u;
// Display gamma the picture is corrected for.
constexpr double kScreenGamma = 2.2;
// File gamma assumed without a gAMA chunk (1 / 2.2, as written in PNG files).
constexpr double kDefaultFileGamma = 0.45455;
// White in a 16-bit image's background colour (255 shifted to the high byte).
constexpr png_uint_16 kWhite16 = 65280;

struct LoadState {
  PngSource source;
  png_structp png;
  png_infop info;
  png_bytep* rows;
  Dib* dib;
};

// libpng's default handlers print; this library stays silent and fails.
void SilentError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void SilentWarning(png_structp, png_const_charp) {}

void SetUpBackground(png_structp png, png_infop info, int bitDepth) {
  png_color_16p fileBackground = nullptr;
  if (png_get_bKGD(png, info, &fileBackground) && fileBackground) {
    png_set_background(png, fileBackground, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
    return;
  }
  png_color_16 white{};
  const png_uint_16 level = bitDepth == 16 ? kWhite16 : 255;
  white.red = white.green = white.blue = white.gray = level;
  png_set_background(png, &white, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
}

void SetUpTransforms(png_structp png, png_infop info) {
  const int bitDepth = png_get_bit_depth(png, info);
  const int colorType = png_get_color_type(png, info);
  if (bitDepth == 16) png_set_strip_16(png);
  if (bitDepth < 8) png_set_packing(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_expand_gray_1_2_4_to_8(png);
  // On a palette image this would also expand it to RGB; palette images
  // without transparency must stay 8-bit palette bitmaps.
  if (colorType != PNG_COLOR_TYPE_PALETTE) png_set_gray_to_rgb(png);
  SetUpBackground(png, info, bitDepth);
  double fileGamma = kDefaultFileGamma;
  if (!png_get_gAMA(png, info, &fileGamma)) fileGamma = kDefaultFileGamma;
  png_set_gamma(png, kScreenGamma, fileGamma);
  png_set_bgr(png);
  png_set_interlace_handling(png);
}

// The bitmap for the transformed image, colour table filled for a palette.
Dib* CreateBitmap(png_structp png, png_infop info) {
  const bool palette = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;
  const png_byte channels = png_get_channels(png, info);
  if (png_get_bit_depth(png, info) != 8 || channels != (palette ? 1 : 3)) return nullptr;
  TvBitmapInfoHeader header{};
  header.width = static_cast<int32_t>(png_get_image_width(png, info));
  header.height = static_cast<int32_t>(png_get_image_height(png, info));
  header.bitCount = palette ? 8 : 24;
  TvRgbQuad colors[256]{};
  int count = 0;
  png_colorp entries = nullptr;
  if (palette && png_get_PLTE(png, info, &entries, &count) && entries) {
    if (count > 256) count = 256;
    for (int k = 0; k < count; ++k)
      colors[k] = TvRgbQuad{entries[k].blue, entries[k].green, entries[k].red, 0};
  }
  Dib* dib = DibCreate(&header, colors, static_cast<uint32_t>(count));
  if (dib && png_get_rowbytes(png, info) > dib->stride) {
    DibDelete(dib);
    return nullptr;
  }
  return dib;
}

// Reads the image into s->dib; any failure ends in libpng's longjmp.
void Decode(LoadState* s) {
  png_set_read_fn(s->png, &s->source, SourceReadCallback);
  png_set_sig_bytes(s->png, kSignatureBytes);
  png_set_user_limits(s->png, kMaxSide, kMaxSide);
  png_set_chunk_malloc_max(s->png, kMaxChunkBytes);
  png_read_info(s->png, s->info);
  SetUpTransforms(s->png, s->info);
  png_read_update_info(s->png, s->info);
  s->dib = CreateBitmap(s->png, s->info);
  if (!s->dib) png_error(s->png, "bitmap");
  const int32_t height = s->dib->header.height;
  s->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
  if (!s->rows) png_error(s->png, "rows");
  for (int32_t i = 0; i < height; ++i)
    s->rows[i] = s->dib->bits + static_cast<size_t>(height - 1 - i) * s->dib->stride;
  png_read_image(s->png, s->rows);
  png_read_end(s->png, nullptr);
}

// 1 when the image was read; the jump target lies in this frame, while the
// state it fills belongs to the caller's.
int RunDecode(LoadState* s) {
  if (setjmp(png_jmpbuf(s->png))) return 0;
  Decode(s);
  return 1;
}

bool HasSignature(PngSource* source) {
  unsigned char signature[kSignatureBytes];
  return SourceRead(source, signature, kSignatureBytes) &&
         png_sig_cmp(signature, 0, kSignatureBytes) == 0;
}

int32_t Load(LoadState* s, const char* path) {
  if (!SourceOpen(&s->source, path) || !HasSignature(&s->source)) return 0;
  s->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, SilentError, SilentWarning);
  if (!s->png) return 0;
  s->info = png_create_info_struct(s->png);
  if (!s->info) return 0;
  return RunDecode(s);
}

}  // namespace
}  // namespace pixload

// The guard's frame lies above RunDecode's jump target, so libpng's longjmp
// never crosses it; the frames it does cross hold plain data only.
extern "C" int32_t IFReadPNG(const char* path, Dib** bitmap, int32_t* width, int32_t* height,
                             int32_t* bitsPerPixel) {
  return tv::Guarded(0, [&] {
    if (!bitmap) return 0;
    pixload::LoadState s{};
    const int32_t ok = pixload::Load(&s, path);
    if (s.png) png_destroy_read_struct(&s.png, s.info ? &s.info : nullptr, nullptr);
    std::free(s.rows);
    pixload::SourceClose(&s.source);
    if (!ok) {
      DibDelete(s.dib);
      return 0;
    }
    if (width) *width = s.dib->header.width;
    if (height) *height = s.dib->header.height;
    if (bitsPerPixel) *bitsPerPixel = s.dib->header.bitCount;
    *bitmap = s.dib;
    return 1;
  });
}
