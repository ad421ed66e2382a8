// The tile cache: a block of composed tiles around the view, and the draw
// that copies the view out of it.
#include <algorithm>

#include "blit.h"
#include "tile_manager.h"

namespace tilecanvas {

// Smallest source block, in scaled-map pixels, magnified at zoom above 1.
constexpr int32_t kMinSourceBlock = 16;

// The view fits when its rectangle, from the view origin and the drawing rectangle's size, lies
// inside the cache's block of tiles: with the cache at x 0 holding 5 columns of 256 (1280 pixels),
// origin 300 and width 800 fit since 1100 <= 1280.
bool MapTileManager::ViewInsideCache() const {
  // Both coordinates at kNoCache mark a cache left empty or not yet built.
  if (!cache_ || (cacheOrigin_.x == kNoCache && cacheOrigin_.y == kNoCache)) return false;
  const int64_t w = int64_t(drawRect_.right) - drawRect_.left;
  const int64_t h = int64_t(drawRect_.bottom) - drawRect_.top;
  const int64_t cx = cacheOrigin_.x, cy = cacheOrigin_.y;
  const int64_t ox = viewOrigin_.x, oy = viewOrigin_.y;
  return cy + int64_t(grid_.cacheRows) * grid_.scaled.tileHeight >= oy + h && cy <= oy &&
         cx + int64_t(grid_.cacheColumns) * grid_.scaled.tileWidth >= ox + w && cx <= ox;
}

bool MapTileManager::CreateCache(cairo_t* dc) {
  // Sizes outside the limits are refused before any allocation, so the draw then returns 0.
  if (grid_.cacheWidth < 1 || grid_.cacheHeight < 1 || grid_.cacheWidth > kMaxCacheSide ||
      grid_.cacheHeight > kMaxCacheSide ||
      int64_t(grid_.cacheWidth) * grid_.cacheHeight > kMaxCachePixels)
    return false;
  cairo_surface_t* s = cairo_surface_create_similar_image(cairo_get_target(dc), CAIRO_FORMAT_RGB24,
                                                          grid_.cacheWidth, grid_.cacheHeight);
  // cairo returns an error surface rather than null on failure; it still needs destroying.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return false;
  }
  cache_ = s;
  return true;
}

void MapTileManager::CopyTileIntoCache(const Dib* tile, int32_t gx, int32_t gy) {
  const Cell cell{gx * grid_.scaled.tileWidth, gy * grid_.scaled.tileHeight, grid_.scaled.tileWidth,
                  grid_.scaled.tileHeight};
  if (!tile) return FillWhite(cache_, cell);  // the blank tile
  // Below zoom 1 the whole native tile is shrunk onto the smaller cell; otherwise the source size
  // equals the cell, a plain copy.
  if (zoom_ < 1.0)
    return CopyDibToSurface(cache_, cell, tile, native_.tileWidth, native_.tileHeight);
  CopyDibToSurface(cache_, cell, tile, grid_.scaled.tileWidth, grid_.scaled.tileHeight);
}

bool MapTileManager::RebuildCache(cairo_t* dc, const TileCnvRect& rect) {
  if (!IsLoaded() || !dc || grid_.scaled.tileWidth < 1 || grid_.scaled.tileHeight < 1) return false;
  if (!cache_ && !CreateCache(dc)) return false;
  // Column of the tile under the rectangle's centre: width 800, origin 1000 and tiles 256 wide
  // give (400 + 1000) / 256 = 5.
  const int64_t cc =
      ((int64_t(rect.right) - rect.left) / 2 + viewOrigin_.x) / grid_.scaled.tileWidth;
  const int64_t cr =
      ((int64_t(rect.bottom) - rect.top) / 2 + viewOrigin_.y) / grid_.scaled.tileHeight;
  // The cache counts as empty until every tile is in: a rebuild cut short
  // (memory running out) is made again at the next draw.
  cacheOrigin_ = Point{kNoCache, kNoCache};
  // The block spans HalfRows and HalfColumns tiles on each side of the centre tile; a tile that
  // fails to load is drawn blank.
  for (int64_t r = cr - HalfRows(); r <= cr + HalfRows(); ++r) {
    for (int64_t c = cc - HalfColumns(); c <= cc + HalfColumns(); ++c) {
      Dib* tile = LoadTile(TileIndex(Clamp32(c), Clamp32(r)));
      CopyTileIntoCache(tile, int32_t(HalfColumns() - cc + c), int32_t(HalfRows() - cr + r));
      // Each tile is freed once copied; only the cache keeps its pixels.
      DibDelete(tile);
    }
  }
  // The scaled-map pixel of the first cell's top-left.
  cacheOrigin_ = Point{Clamp32((cc - HalfColumns()) * grid_.scaled.tileWidth),
                       Clamp32((cr - HalfRows()) * grid_.scaled.tileHeight)};
  return true;
}

bool MapTileManager::Draw(cairo_t* dc, const TileCnvRect& rect) {
  if (!IsLoaded()) return false;
  drawRect_ = rect;
  ComputeViewGeoRect();
  // The cache is rebuilt only when the view has left it.
  if (!ViewInsideCache() && !RebuildCache(dc, rect)) return false;
  // A cache still covering the view skips RebuildCache's own check of dc, so it is checked here.
  if (!dc) return false;
  const int32_t sx = Clamp32(int64_t(viewOrigin_.x) - cacheOrigin_.x);
  const int32_t sy = Clamp32(int64_t(viewOrigin_.y) - cacheOrigin_.y);
  const Cell dest{rect.left, rect.top, Clamp32(int64_t(rect.right) - rect.left),
                  Clamp32(int64_t(rect.bottom) - rect.top)};
  if (zoom_ > 1.0) {
    // Above zoom 1 only about dest/zoom cache pixels are taken and magnified, at least 16: 800
    // device pixels at zoom 2 take 400.
    const int32_t sw = std::max(Truncate32(dest.width / zoom_ + 0.5), kMinSourceBlock);
    const int32_t sh = std::max(Truncate32(dest.height / zoom_ + 0.5), kMinSourceBlock);
    StretchCopy(dc, cache_, sx, sy, sw, sh, dest);
  } else {
    StretchCopy(dc, cache_, sx, sy, dest.width, dest.height, dest);
  }
  return true;
}

}  // namespace tilecanvas
