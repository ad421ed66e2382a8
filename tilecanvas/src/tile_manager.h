// The map tile manager: the loaded map, its grid at the current zoom, the
// cache of composed tiles around the view and the view's position.
#ifndef TILECANVAS_TILE_MANAGER_H
#define TILECANVAS_TILE_MANAGER_H

#include <cairo.h>

#include <cstdint>
#include <string>

#include "map_info.h"
#include "tilecanvas/tilecanvas.h"
#include "tv/dib.h"

namespace tilecanvas {

// Cache origin that means "no cache".
constexpr int32_t kNoCache = -99999;
// Largest cache, in pixels a side and in all: cairo's limit for an image
// surface side, and 256 MiB of 32-bit pixels.
constexpr int32_t kMaxCacheSide = 32767;
constexpr int64_t kMaxCachePixels = 64ll * 1024 * 1024;

struct Grid {
  int32_t columns, rows, tileWidth, tileHeight, mapWidth, mapHeight;  // tiles, pixels
};

struct Point {
  int32_t x, y;
};

// A map's grid at a zoom: its tiles scaled, and the cache of tiles around
// the view for a screen of a given size.
struct ZoomGrid {
  Grid scaled;                      // the native grid at the zoom's scale
  int32_t cacheColumns, cacheRows;  // tiles, odd: two or three more than the screen holds
  int32_t cacheWidth, cacheHeight;  // pixels
};

// The grid of `native` at zoom `factor` on a screen of screenWidth x
// screenHeight pixels. The scale is the factor up to 1: tiles are magnified
// when drawn, never in the cache. False (out untouched) for a factor that is
// not positive and finite or that scales a tile below one pixel.
bool GridAtZoom(const Grid& native, int32_t screenWidth, int32_t screenHeight, double factor,
                ZoomGrid* out);

class MapTileManager {
 public:
  MapTileManager(int32_t screenWidth, int32_t screenHeight);
  ~MapTileManager();
  MapTileManager(const MapTileManager&) = delete;
  MapTileManager& operator=(const MapTileManager&) = delete;

  // Map info file and tile set.
  bool LoadMapInfo(const char* path);
  bool IsLoaded() const { return header_.version != 0; }
  // Applies a zoom factor; false (nothing changed) without a map or for a
  // factor that would make a scaled tile smaller than 1 pixel.
  bool SetZoom(double factor);
  int32_t TileIndex(int32_t column, int32_t row) const;
  // The bitmap of tile `index` (the caller deletes it), or null.
  Dib* LoadTile(int32_t index) const;

  // Drawing and navigation.
  bool Draw(cairo_t* dc, const TileCnvRect& rect);
  bool RebuildCache(cairo_t* dc, const TileCnvRect& rect);
  bool ViewInsideCache() const;
  void ComputeViewGeoRect();
  void MapPixelToGeo(int64_t x, int64_t y, double* latitude, double* longitude) const;
  void Scroll(int32_t dx, int32_t dy);
  void CenterOn(double latitude, double longitude);

  double zoom() const { return zoom_; }
  Point viewOrigin() const { return viewOrigin_; }
  void setViewOrigin(Point p) { viewOrigin_ = p; }
  const GeoRect& viewRect() const { return viewRect_; }

 private:
  void ClearMap();
  void DropCache();
  bool CreateCache(cairo_t* dc);
  void CopyTileIntoCache(const Dib* tile, int32_t gx, int32_t gy);
  // Tiles of the cache on each side of its centre tile.
  int32_t HalfColumns() const { return grid_.cacheColumns / 2; }
  int32_t HalfRows() const { return grid_.cacheRows / 2; }

  std::string tileDirectory_;  // with its trailing separator
  MapInfoHeader header_{};
  int32_t screenWidth_, screenHeight_;
  double zoom_ = 1.0;
  Grid native_{};
  ZoomGrid grid_{};
  cairo_surface_t* cache_ = nullptr;
  Point cacheOrigin_{0, 0};
  Point viewOrigin_{0, 0};
  TileCnvRect drawRect_{0, 0, 0, 0};
  GeoRect viewRect_{0.0, 0.0, 0.0, 0.0};
  double scrollRemainderX_ = 0.0, scrollRemainderY_ = 0.0;
};

// Saturating conversions into the 32-bit range (not-a-number gives 0).
int32_t Clamp32(int64_t v);
int32_t Truncate32(double v);

}  // namespace tilecanvas

#endif
