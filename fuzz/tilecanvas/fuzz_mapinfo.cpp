// Feeds arbitrary bytes to the map info reader through a scratch file, then
// zooms and draws whatever map it accepted (its tiles are missing: blank).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tile_manager.h"
#include "tv/platform.h"

namespace {
const std::string& ScratchPath() {
  static std::string path;
  if (path.empty()) {
    char name[512];
    const int fd = PlatformTempFile(nullptr, "fuzzmapinfo", name, sizeof name);
    if (fd >= 0) close(fd);
    path = name;
    std::atexit([] { std::remove(ScratchPath().c_str()); });
    PlatformSetMessageHandler([](const char*, const char*, void*) {}, nullptr);
  }
  return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = ScratchPath();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  tilecanvas::MapTileManager m(64, 48);
  if (!m.LoadMapInfo(path.c_str()) || !m.IsLoaded()) return 0;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 40, 30);
  cairo_t* cr = cairo_create(surface);
  m.Draw(cr, TileCnvRect{0, 0, 40, 30});
  m.Scroll(25, -17);
  m.SetZoom(size % 2 ? 0.5 : 3.0);
  m.Draw(cr, TileCnvRect{0, 0, 40, 30});
  const GeoRect map = GetGeoCoordPanframe();  // the load set the view region to the map
  m.CenterOn(map.north, map.east);
  m.Draw(cr, TileCnvRect{0, 0, 40, 30});
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return 0;
}
