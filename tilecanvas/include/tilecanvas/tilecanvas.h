// Tilecanvas: a raster map cut into equally sized tile files, described by a
// map info file, drawn into the host's device context (a cairo_t*) through a
// cache of composed tiles around the view, with two distance labels; and the
// navigation that keeps the shared view region (Panframe) in step. Without a
// map the navigation calls act on the view region directly.
//
// Units: latitudes and longitudes in degrees (north and east positive);
// device pixels of the drawing context; scaled-map pixels are map pixels at
// the current zoom's scale (at zoom above 1 one covers `zoom` device pixels).
//
// No export lets an exception out: one that cannot finish (memory running
// out) returns 0 where it has a result; a load then leaves no map loaded.
#ifndef TILECANVAS_TILECANVAS_H
#define TILECANVAS_TILECANVAS_H

#include <stdint.h>

#define TILECANVAS_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

// A drawing rectangle in device pixels: left, top, right, bottom (exclusive).
typedef struct TileCnvRect {
  int32_t left, top, right, bottom;
} TileCnvRect;

// Pixel of a position over the view region, less the display offset.
// Returns 1 while a map is loaded, else 0 (the pixel is written either way).
TILECANVAS_API int32_t Geocoord2Pixel_TileCnv(double latitude, double longitude, double* x,
                                              double* y);
// Position (degrees) over the view region of pixel (x, y) moved by the view
// origin less the display offset; without a map the origin is 0. The origin
// counts in device pixels (scaled-map pixels times the zoom, rounded) at zoom
// above 1, the offset always in scaled-map pixels. setDispOrigin_TileCnv and
// setDispPoint_TileCnv set both to one point, and a draw makes the view
// region the drawn view: at zoom 1 or below they then cancel and (x, y) is a
// device pixel of the drawn view; above 1 the position lies the offset
// times (zoom - 1) device pixels further east and south (with an offset of
// (100, 50) at zoom 2, pixel (0, 0) is 100 pixels east and 50 south of the
// view's corner).
TILECANVAS_API void Pixel2Geocoord_TileCnv(int32_t x, int32_t y, double* latitude,
                                           double* longitude);
// Without a map: sets the view region to these edges (degrees). With a map: nothing.
TILECANVAS_API void SetGeoCoordPanframe_TileCnv(double north, double west, double south,
                                                double east);
// Without a map: sets the view region's drawing size (pixels). With a map: nothing.
TILECANVAS_API void SetDrawSizePanframe_TileCnv(int32_t width, int32_t height);
// Forwarded to the view region: fit to equal ground scale, grow by a fraction
// (plain ratio), change the drawing size in pixels keeping the scale.
TILECANVAS_API void FitPanframe_TileCnv(void);
TILECANVAS_API void GrowPanframe_TileCnv(double fraction);
TILECANVAS_API void ExpandRectPanframe_TileCnv(int32_t width, int32_t height);
// 1 while a map is loaded, else 0.
TILECANVAS_API int32_t IsMapLoaded_TileCnv(void);
// Loads the map info file at `path` (its tiles lie beside it). Returns 1 when
// accepted, else 0 with no map loaded; a wrong signature shows "not a
// m_MapInfoFile.dat", a version above 101 "not acceptable version" (caption
// "Error"). Sets the view region to the whole map at zoom 1.
TILECANVAS_API int32_t loadMapInfo_TileCnv(const char* path);
// With a map: zoom factor (1.0 = one tile pixel per device pixel); a factor
// that would make a scaled tile narrower or lower than 1 pixel is refused.
// Without a map: zooms the view region by the factor.
TILECANVAS_API void setZoom_TileCnv(double factor);
// Draws the map's view into `dc` (a cairo_t*) over `rect` and writes the
// lengths in km of the view's north edge (top middle) and west edge (left
// middle) with the context's current font and source. Sets the view region to
// the drawn view. Returns 1 when the map was drawn, 0 without a map or when
// the cache cannot be made.
TILECANVAS_API int32_t drawMap_TileCnv(void* dc, TileCnvRect rect);
// Makes scaled-map pixel (c, d) appear at device point (a, b); sets the display offset.
TILECANVAS_API void setDispPoint_TileCnv(int32_t a, int32_t b, int32_t c, int32_t d);
// Puts scaled-map pixel (x, y) at the drawing rectangle's top-left; sets the display offset.
TILECANVAS_API void setDispOrigin_TileCnv(int32_t x, int32_t y);
// Moves the view by dx, dy device pixels (the map follows the pointer).
TILECANVAS_API void shift_TileCnv(int32_t dx, int32_t dy);
// Centres the view on a position (degrees).
TILECANVAS_API void centering_TileCnv(double latitude, double longitude);
// Centre of the last drawn view (with a map) or of the view region, degrees.
TILECANVAS_API void getCenter_TileCnv(double* latitude, double* longitude);

#ifdef __cplusplus
}
#endif

#endif
