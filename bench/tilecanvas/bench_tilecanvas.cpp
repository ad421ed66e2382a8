// Drawing from the tile cache against one cairo paint of the same size, and
// a cache rebuild against decoding the tiles it is made of.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "pixload/pixload.h"
#include "tile_manager.h"
#include "tilecanvas/tilecanvas.h"

namespace {

namespace fs = std::filesystem;
constexpr int kWidth = 1920, kHeight = 1080;
const std::string kSampleTile = TV_SOURCE_DIR "/examples/map/7.png";

// A map of 9 x 7 copies of a sample tile: exactly the cache's block at 1920 x 1080.
struct BenchMap {
  fs::path dir = fs::temp_directory_path() / ("tv_bench_map_" + std::to_string(::getpid()));
  std::string info;
  BenchMap() {
    fs::create_directories(dir);
    for (int i = 0; i < 63; ++i)
      fs::copy_file(kSampleTile, dir / (std::to_string(i) + ".png"),
                    fs::copy_options::overwrite_existing);
    info = (dir / "m_MapInfoFile.dat").string();
    FILE* f = std::fopen(info.c_str(), "wb");
    std::fputs("Tavrel CE\n100\npng\n9\n7\n47.2\n10.7\n46.8\n11.45\n256\n256\n24\n", f);
    std::fclose(f);
  }
  ~BenchMap() { fs::remove_all(dir); }
  void RemoveTiles() const {
    for (int i = 0; i < 63; ++i) fs::remove(dir / (std::to_string(i) + ".png"));
  }
};

struct Target {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  ~Target() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
};

void BM_CairoPaint1920x1080(benchmark::State& state) {
  Target target;
  cairo_surface_t* source = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  for (auto _ : state) {
    cairo_set_source_surface(target.cr, source, 0, 0);
    cairo_paint(target.cr);
    cairo_surface_flush(target.surface);
  }
  cairo_surface_destroy(source);
}
BENCHMARK(BM_CairoPaint1920x1080)->Unit(benchmark::kMicrosecond);

// drawMap_TileCnv of a view inside the cache, labels included. The tile
// files are removed after the first draw: a draw that read them would be blank.
void BM_DrawInsideCache(benchmark::State& state) {
  BenchMap map;
  Target target;
  if (!loadMapInfo_TileCnv(map.info.c_str())) return state.SkipWithError("no map");
  setDispOrigin_TileCnv(100, 300);
  const TileCnvRect rect{0, 0, kWidth, kHeight};
  drawMap_TileCnv(target.cr, rect);
  map.RemoveTiles();
  for (auto _ : state) {
    drawMap_TileCnv(target.cr, rect);
    cairo_surface_flush(target.surface);
  }
  const uint32_t middle = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(
                              target.surface))[kHeight / 2 * kWidth + kWidth / 2] &
                          0xFFFFFF;
  if (middle == 0xFFFFFF) state.SkipWithError("a draw read the tile files again");
}
BENCHMARK(BM_DrawInsideCache)->Unit(benchmark::kMicrosecond);

void BM_RebuildCache(benchmark::State& state) {
  BenchMap map;
  Target target;
  tilecanvas::MapTileManager m(kWidth, kHeight);
  if (!m.LoadMapInfo(map.info.c_str())) return state.SkipWithError("no map");
  m.setViewOrigin({100, 300});  // the cache's block is then the whole 9 x 7 map
  const TileCnvRect rect{0, 0, kWidth, kHeight};
  for (auto _ : state) m.RebuildCache(target.cr, rect);
  tilecanvas::ZoomGrid grid{};
  tilecanvas::GridAtZoom(tilecanvas::Grid{9, 7, 256, 256, 2304, 1792}, kWidth, kHeight, 1.0, &grid);
  state.counters["tiles"] = double(grid.cacheColumns * grid.cacheRows);
}
BENCHMARK(BM_RebuildCache)->Unit(benchmark::kMillisecond);

void BM_DecodeCacheTiles(benchmark::State& state) {
  BenchMap map;
  for (auto _ : state) {
    for (int i = 0; i < 63; ++i) {
      Dib* dib = nullptr;
      IFReadPNG((map.dir / (std::to_string(i) + ".png")).c_str(), &dib, nullptr, nullptr, nullptr);
      DibDelete(dib);
    }
  }
}
BENCHMARK(BM_DecodeCacheTiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
