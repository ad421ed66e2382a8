// The map tile manager: map info, grid at a zoom, tiles.
#include "tile_manager.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>

#include "pixload/pixload.h"

namespace tilecanvas {

int32_t Clamp32(int64_t v) {
  return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : int32_t(v));
}

int32_t Truncate32(double v) {
  if (std::isnan(v)) return 0;
  if (v >= double(INT32_MAX)) return INT32_MAX;
  if (v <= double(INT32_MIN)) return INT32_MIN;
  return int32_t(v);
}

MapTileManager::MapTileManager(int32_t screenWidth, int32_t screenHeight)
    : screenWidth_(screenWidth), screenHeight_(screenHeight) {}

MapTileManager::~MapTileManager() {
  DropCache();
}

void MapTileManager::DropCache() {
  if (cache_) cairo_surface_destroy(cache_);
  cache_ = nullptr;
  cacheOrigin_ = Point{kNoCache, kNoCache};
}

void MapTileManager::ClearMap() {
  header_ = MapInfoHeader{};
  DropCache();
}

namespace {
// The folder part of a path, with its trailing separator ("" for a bare name).
std::string DirectoryOf(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? std::string(path, slash + 1) : std::string();
}
}  // namespace

bool MapTileManager::LoadMapInfo(const char* path) {
  // Cleared first: a load that fails in any way, memory running out
  // included, leaves no map.
  ClearMap();
  std::string text;
  MapInfoHeader h{};
  if (!ReadMapInfoFile(path, &text) || !ParseMapInfo(text, &h)) return false;
  std::string directory = DirectoryOf(path);
  header_ = h;
  tileDirectory_ = std::move(directory);
  native_ = Grid{h.columns,
                 h.rows,
                 h.tileWidth,
                 h.tileHeight,
                 Clamp32(int64_t(h.columns) * h.tileWidth),
                 Clamp32(int64_t(h.rows) * h.tileHeight)};
  // Zoom 1.0 for the new map. A version-0 file is no map: SetZoom does
  // nothing and the scaled grid and zoom of the map before stay. A map whose
  // tiles cannot be scaled keeps nothing of the previous map's grid.
  if (!SetZoom(1.0) && IsLoaded()) {
    grid_ = ZoomGrid{};
    zoom_ = 1.0;
  }
  SetGeoCoordPanframe(h.rect);
  SetDrawSizePanframe(Truncate32(grid_.scaled.mapWidth * zoom_ + 0.5),
                      Truncate32(grid_.scaled.mapHeight * zoom_ + 0.5));
  return true;
}

bool GridAtZoom(const Grid& native, int32_t screenWidth, int32_t screenHeight, double factor,
                ZoomGrid* out) {
  if (!std::isfinite(factor) || factor <= 0.0) return false;
  const double scale = factor <= 1.0 ? factor : 1.0;
  auto scaledSize = [scale](int32_t v) { return Truncate32(v * scale + 0.5); };
  ZoomGrid g;
  g.scaled = Grid{native.columns,
                  native.rows,
                  scaledSize(native.tileWidth),
                  scaledSize(native.tileHeight),
                  scaledSize(native.mapWidth),
                  scaledSize(native.mapHeight)};
  if (g.scaled.tileWidth < 1 || g.scaled.tileHeight < 1) return false;
  g.cacheColumns = screenWidth / g.scaled.tileWidth + 2;
  g.cacheRows = screenHeight / g.scaled.tileHeight + 2;
  if (g.cacheColumns % 2 == 0) ++g.cacheColumns;
  if (g.cacheRows % 2 == 0) ++g.cacheRows;
  g.cacheWidth = Clamp32(int64_t(g.cacheColumns) * g.scaled.tileWidth);
  g.cacheHeight = Clamp32(int64_t(g.scaled.tileHeight) * g.cacheRows);
  *out = g;
  return true;
}

bool MapTileManager::SetZoom(double factor) {
  if (!IsLoaded() || !GridAtZoom(native_, screenWidth_, screenHeight_, factor, &grid_))
    return false;
  zoom_ = factor;
  DropCache();
  return true;
}

int32_t MapTileManager::TileIndex(int32_t column, int32_t row) const {
  if (column < 0 || row < 0 || column >= header_.columns || row >= header_.rows) return -1;
  return Clamp32(int64_t(row) * header_.columns + column);
}

Dib* MapTileManager::LoadTile(int32_t index) const {
  if (index < 0) return nullptr;
  const std::string path =
      tileDirectory_ + std::to_string(index) + "." + std::string(header_.extension);
  char type[4] = {};
  for (int k = 0; k < 3 && header_.extension[k]; ++k)
    type[k] = char(std::toupper(static_cast<unsigned char>(header_.extension[k])));
  if (std::strcmp(type, "BMP") == 0) return DibReadBmpFile(path.c_str());
  Dib* dib = nullptr;
  if (std::strcmp(type, "PNG") == 0 && IFReadPNG(path.c_str(), &dib, nullptr, nullptr, nullptr))
    return dib;
  return nullptr;
}

}  // namespace tilecanvas
