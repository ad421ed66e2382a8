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

  const MapInfoHeader& header() const { return header_; }
  const std::string& tileDirectory() const { return tileDirectory_; }
  double zoom() const { return zoom_; }
  const Grid& native() const { return native_; }
  const Grid& scaled() const { return scaled_; }
  int32_t cacheColumns() const { return cacheColumns_; }
  int32_t cacheRows() const { return cacheRows_; }
  int32_t cacheWidth() const { return cacheWidth_; }
  int32_t cacheHeight() const { return cacheHeight_; }
  cairo_surface_t* cache() const { return cache_; }
  Point cacheOrigin() const { return cacheOrigin_; }
  Point cacheCentre() const { return cacheCentre_; }
  Point viewOrigin() const { return viewOrigin_; }
  void setViewOrigin(Point p) { viewOrigin_ = p; }
  const TileCnvRect& drawRect() const { return drawRect_; }
  const GeoRect& viewRect() const { return viewRect_; }

 private:
  void ClearMap();
  void DropCache();
  bool CreateCache(cairo_t* dc);
  void CopyTileIntoCache(const Dib* tile, int32_t gx, int32_t gy);

  std::string tileDirectory_;  // with its trailing separator
  MapInfoHeader header_{};
  int32_t screenWidth_, screenHeight_;
  double zoom_ = 1.0;
  Grid native_{}, scaled_{};
  cairo_surface_t* cache_ = nullptr;
  int32_t cacheWidth_ = 0, cacheHeight_ = 0;
  int32_t cacheColumns_ = 0, cacheRows_ = 0, halfColumns_ = 0, halfRows_ = 0;
  Point cacheOrigin_{0, 0};
  Point viewOrigin_{0, 0};
  TileCnvRect drawRect_{0, 0, 0, 0};
  GeoRect viewRect_{0.0, 0.0, 0.0, 0.0};
  Point cacheCentre_{-1, -1};
  double scrollRemainderX_ = 0.0, scrollRemainderY_ = 0.0;
};

// Saturating conversions into the 32-bit range (not-a-number gives 0).
int32_t Clamp32(int64_t v);
int32_t Truncate32(double v);

}  // namespace tilecanvas

#endif
