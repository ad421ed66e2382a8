// Panframe: the one view region of the process, a geographic rectangle shown
// on a drawing area of width x height pixels. Pixel x is linear in longitude
// and pixel y linear in latitude, y growing southwards (no Mercator term).
// Every caller in the process (the host and Tilecanvas) shares the region.
// No export lets an exception out; one that could not finish would give 0 or
// 0.0 (an all-zero rectangle from GetGeoCoordPanframe).
#ifndef PANFRAME_PANFRAME_H
#define PANFRAME_PANFRAME_H

#include <stdint.h>

#define PANFRAME_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

// A geographic rectangle: left, top, right and bottom edges in degrees
// (longitude east positive, latitude north positive).
typedef struct GeoRect {
  double west, north, east, south;
} GeoRect;

// Sets the rectangle (degrees); one with an infinite or not-a-number edge is ignored.
PANFRAME_API void SetGeoCoordPanframe(GeoRect rect);
// The rectangle, degrees. Starts as west 126, north 45, east 144, south 30.
PANFRAME_API GeoRect GetGeoCoordPanframe(void);
// Sets the drawing area in pixels and leaves the rectangle alone (the scale
// changes). Starts as 640 x 480.
PANFRAME_API void SetDrawSizePanframe(int32_t width, int32_t height);
// The drawing area in pixels, through the pointers that are not null.
PANFRAME_API void GetDrawSizePanframe(int32_t* width, int32_t* height);
// Pixel (x right, y down; unrounded, unclipped) of a latitude and longitude in
// degrees. An axis whose span is 0 degrees gives 0.
PANFRAME_API void Geocoord2PixelPanframe(double latitude, double longitude, double* x, double* y);
// A ground length in metres as pixels on the vertical scale of the region,
// rounded; 0 when the region has no height on the ground.
PANFRAME_API int32_t Meter2PixelPanframe(double metres);
// Latitude and longitude in degrees of pixel (x, y). A zero drawing height
// gives latitude 0, a zero width longitude 0.
PANFRAME_API void Pixel2GeocoordPanframe(int32_t x, int32_t y, double* latitude, double* longitude);
// Ground length of the west edge, metres.
PANFRAME_API double VerticalDistancePanframe(void);
// Ground width along the middle latitude, metres.
PANFRAME_API double HorizontalDistancePanframe(void);
// Moves the rectangle so that its centre is at latitude, longitude (degrees),
// keeping its spans.
PANFRAME_API void SetCenterPanframe(double latitude, double longitude);
// Centre of the rectangle, degrees.
PANFRAME_API void GetCenterPanframe(double* latitude, double* longitude);
// Moves the rectangle by a latitude and a longitude shift in degrees.
PANFRAME_API void ShiftPanframe(double latitudeShift, double longitudeShift);
// Enlarges one span about the centre so that a metre on the ground is as many
// pixels across as down. Does nothing for a region under 1 mm on the ground
// in either axis or with a drawing width or height of 0.
PANFRAME_API void FitPanframe(void);
// Makes each span (1 + fraction) times as large about the centre (fraction
// a plain ratio; negative shrinks).
PANFRAME_API void GrowPanframe(double fraction);
// Changes the drawing area to width x height pixels keeping the north-west
// corner and the degrees per pixel (an axis whose old size was 0 keeps its edge).
PANFRAME_API void ExpandRectPanframe(int32_t width, int32_t height);
// Makes each span 1/factor of its size about the centre (2 zooms in, 0.5
// out). A factor of 0 or less is ignored.
PANFRAME_API void ZoomPanframe(double factor);

#ifdef __cplusplus
}
#endif

#endif
