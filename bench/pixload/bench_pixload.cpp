// IFReadPNG of a 256 x 256 map tile against a plain libpng decode of it.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pixload/pixload.h"

namespace {

// A tile of the sample map, else the 256 x 256 PngSuite logo.
std::string TilePath() {
  // Tries the sample map tile first, then the PngSuite logo; the first path that opens for reading
  // is used.
  for (const std::string& p : {std::string(TV_SOURCE_DIR "/examples/map/7.png"),
                               std::string(TV_TEST_DATA_DIR "/png/PngSuite.png")}) {
    if (FILE* f = std::fopen(p.c_str(), "rb")) {
      std::fclose(f);
      return p;
    }
  }
  // Empty when neither file opens, so PlainDecode fails on it and its benchmark skips with "no
  // tile".
  return "";
}

// libpng's ordinary decode into top-down rows, no transformations.
bool PlainDecode(const std::string& path, std::vector<png_byte>& pixels) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  bool ok = false;
  std::vector<png_bytep> rows;
  // On a read error libpng jumps back here with a nonzero value, so ok stays false, while the
  // structs and the file are still released below.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_read_info(png, info);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t stride = png_get_rowbytes(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    pixels.resize(stride * h);
    // Each row pointer aims into pixels at y * stride, so png_read_image writes straight into the
    // reused vector.
    for (png_uint_32 y = 0; y < h; ++y) rows.push_back(pixels.data() + y * stride);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    ok = true;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return ok;
}

void BM_PlainLibpngDecode(benchmark::State& state) {
  const std::string path = TilePath();
  std::vector<png_byte> pixels;
  for (auto _ : state) {
    if (!PlainDecode(path, pixels)) state.SkipWithError("no tile");
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_PlainLibpngDecode);

void BM_IFReadPNG(benchmark::State& state) {
  const std::string path = TilePath();
  // Labels the result with the part after the last slash, e.g. "7.png".
  state.SetLabel(path.substr(path.find_last_of('/') + 1));
  for (auto _ : state) {
    Dib* dib = nullptr;
    if (!IFReadPNG(path.c_str(), &dib, nullptr, nullptr, nullptr)) state.SkipWithError("no tile");
    benchmark::DoNotOptimize(dib);
    // Each round frees its Dib, so the measured time includes the release.
    DibDelete(dib);
  }
}
BENCHMARK(BM_IFReadPNG);

}  // namespace

BENCHMARK_MAIN();
