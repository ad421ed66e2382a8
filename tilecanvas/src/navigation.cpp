// Where the view is: its geographic rectangle, scrolling and centring.
#include "tile_manager.h"

namespace tilecanvas {

// Linear interpolation over the map rectangle: latitude falls from north as y grows, and longitude
// rises from west as x grows. With a 128-pixel-wide scaled map spanning 10 to 11 E, x = 64 gives
// 10.5. A zero scaled size gives 0.
void MapTileManager::MapPixelToGeo(int64_t x, int64_t y, double* latitude,
                                   double* longitude) const {
  const GeoRect& m = header_.rect;
  *latitude = grid_.scaled.mapHeight != 0
                  ? m.north - (double(y) / grid_.scaled.mapHeight) * (m.north - m.south)
                  : 0.0;
  *longitude = grid_.scaled.mapWidth != 0
                   ? m.west + (double(x) / grid_.scaled.mapWidth) * (m.east - m.west)
                   : 0.0;
}

// Above zoom 1 the draw rectangle covers fewer scaled-map pixels: 640 device pixels at zoom 2 span
// 320. The two corners are then converted from the view origin.
void MapTileManager::ComputeViewGeoRect() {
  int64_t w = int64_t(drawRect_.right) - drawRect_.left;
  int64_t h = int64_t(drawRect_.bottom) - drawRect_.top;
  if (zoom_ > 1.0) {
    w = Truncate32(w / zoom_ + 0.5);
    h = Truncate32(h / zoom_ + 0.5);
  }
  MapPixelToGeo(viewOrigin_.x, viewOrigin_.y, &viewRect_.north, &viewRect_.west);
  MapPixelToGeo(viewOrigin_.x + w, viewOrigin_.y + h, &viewRect_.south, &viewRect_.east);
}

namespace {
// Whole scaled-map pixels to move at zoom above 1; the remainder keeps the
// fraction until it passes one pixel, then the rounded move clears it.
int32_t TakeWholePixels(double* remainder) {
  // A remainder within ±1 pixel is kept for the next call.
  if (*remainder <= 1.0 && *remainder >= -1.0) return 0;
  // Rounds half away from zero, so 1.5 gives 2 and -1.5 gives -2. The whole remainder is then
  // dropped, the rounding included.
  const int32_t move = Truncate32(*remainder > 0 ? *remainder + 0.5 : *remainder - 0.5);
  *remainder = 0.0;
  return move;
}
}  // namespace

// The origin moves against the shift, so a positive dx moves the view west. At zoom 2, dx = 3 adds
// 1.5 to the remainder and moves 2 pixels.
void MapTileManager::Scroll(int32_t dx, int32_t dy) {
  if (zoom_ > 1.0) {
    scrollRemainderX_ += dx / zoom_;
    scrollRemainderY_ += dy / zoom_;
    dx = TakeWholePixels(&scrollRemainderX_);
    dy = TakeWholePixels(&scrollRemainderY_);
  }
  viewOrigin_ = Point{Clamp32(int64_t(viewOrigin_.x) - dx), Clamp32(int64_t(viewOrigin_.y) - dy)};
}

// The point's scaled-map pixel is first put at the draw rectangle's top-left. The Scroll by half
// the draw size then moves the origin back by half the view, which puts the point in the middle.
void MapTileManager::CenterOn(double latitude, double longitude) {
  const GeoRect& m = header_.rect;
  const double lonSpan = m.east - m.west, latSpan = m.north - m.south;
  const int32_t px =
      lonSpan != 0.0 ? Truncate32((longitude - m.west) / lonSpan * grid_.scaled.mapWidth) : 0;
  const int32_t py =
      latSpan != 0.0 ? Truncate32((1.0 - (latitude - m.south) / latSpan) * grid_.scaled.mapHeight)
                     : 0;
  // Above zoom 1 the rectangle's offset is converted into scaled-map pixels.
  int32_t left = drawRect_.left, top = drawRect_.top;
  if (zoom_ > 1.0) {
    left = Truncate32(left / zoom_);
    top = Truncate32(top / zoom_);
  }
  viewOrigin_ = Point{Clamp32(int64_t(px) - left), Clamp32(int64_t(py) - top)};
  Scroll(Clamp32((int64_t(drawRect_.right) - drawRect_.left) / 2),
         Clamp32((int64_t(drawRect_.bottom) - drawRect_.top) / 2));
}

}  // namespace tilecanvas
