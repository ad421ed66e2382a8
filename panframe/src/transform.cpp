// Conversions between degrees, pixels and ground metres over the region.
#include <climits>
#include <cmath>

#include "region.h"
#include "tv/export_guard.h"

using panframe::Distance;
using panframe::TheRegion;

extern "C" void Geocoord2PixelPanframe(double latitude, double longitude, double* x, double* y) {
  tv::Guarded([&] {
    const panframe::Region& g = TheRegion();
    const GeoRect& r = g.rect;
    const double lonSpan = r.east - r.west, latSpan = r.north - r.south;
    // Longitude maps linearly from west to east onto 0..width, e.g. 135 in 126..144 on 640 pixels
    // gives 9 / 18 x 640 = 320.
    if (x) *x = lonSpan != 0.0 ? (longitude - r.west) / lonSpan * g.width : 0.0;
    // The fraction is taken from the south edge and subtracted from 1, so north is y 0; latitude
    // 37.5 in 30..45 gives (1 - 0.5) x 480 = 240.
    if (y) *y = latSpan != 0.0 ? (1.0 - (latitude - r.south) / latSpan) * g.height : 0.0;
  });
}

extern "C" void Pixel2GeocoordPanframe(int32_t x, int32_t y, double* latitude, double* longitude) {
  tv::Guarded([&] {
    const panframe::Region& g = TheRegion();
    const GeoRect& r = g.rect;
    if (latitude)
      *latitude = g.height != 0 ? r.north - (double(y) / g.height) * (r.north - r.south) : 0.0;
    if (longitude)
      *longitude = g.width != 0 ? r.west + (double(x) / g.width) * (r.east - r.west) : 0.0;
  });
}

extern "C" double VerticalDistancePanframe(void) {
  return tv::Guarded(0.0, [&] {
    const GeoRect& r = TheRegion().rect;
    // Measured along the west meridian.
    return Distance(r.north, r.west, r.south, r.west);
  });
}

extern "C" double HorizontalDistancePanframe(void) {
  return tv::Guarded(0.0, [&] {
    const GeoRect& r = TheRegion().rect;
    const double middle = (r.south + r.north) * 0.5;
    // Measured along the middle latitude, not an edge.
    return Distance(middle, r.west, middle, r.east);
  });
}

extern "C" int32_t Meter2PixelPanframe(double metres) {
  return tv::Guarded(0, [&] {
    const double vertical = VerticalDistancePanframe();
    if (vertical == 0.0) return 0;
    // Adds 0.5 before conversion to round; e.g. vertical / 960 metres on 480 pixels gives 0.5 +
    // 0.5 = 1.
    const double pixels = TheRegion().height * metres / vertical + 0.5;
    // Values outside the int32 range clamp to its ends, and not-a-number fails both tests and
    // gives 0.
    if (!(pixels > INT_MIN && pixels < INT_MAX))
      return pixels > 0 ? INT_MAX : (pixels < 0 ? INT_MIN : 0);
    return static_cast<int32_t>(pixels);
  });
}
