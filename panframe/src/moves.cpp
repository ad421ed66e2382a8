// Moves, zooms, growth, fit and resize of the region.
#include "region.h"
#include "tv/export_guard.h"

using panframe::CommitRect;
using panframe::Distance;
using panframe::TheRegion;

namespace {
// The rectangle with its latitude span grown by a on each side and its
// longitude span by b (negative values shrink).
GeoRect Grown(const GeoRect& r, double a, double b) {
  // Latitude grows northwards, so the north edge takes +a and the south edge -a; longitude grows
  // eastwards, so the east edge takes +b and the west edge -b.
  return GeoRect{r.west - b, r.north + a, r.east + b, r.south - a};
}
}  // namespace

extern "C" void SetCenterPanframe(double latitude, double longitude) {
  tv::Guarded([&] {
    const GeoRect& r = TheRegion().rect;
    // The shift is the offset from the present centre; adding it to both edges of an axis keeps
    // that axis's span.
    const double dlat = latitude - (r.north + r.south) * 0.5;
    const double dlon = longitude - (r.east + r.west) * 0.5;
    CommitRect(GeoRect{r.west + dlon, r.north + dlat, r.east + dlon, r.south + dlat});
  });
}

extern "C" void GetCenterPanframe(double* latitude, double* longitude) {
  tv::Guarded([&] {
    const GeoRect& r = TheRegion().rect;
    if (latitude) *latitude = (r.south + r.north) * 0.5;
    if (longitude) *longitude = (r.east + r.west) * 0.5;
  });
}

extern "C" void ShiftPanframe(double latitudeShift, double longitudeShift) {
  tv::Guarded([&] {
    const GeoRect& r = TheRegion().rect;
    CommitRect(GeoRect{r.west + longitudeShift, r.north + latitudeShift, r.east + longitudeShift,
                       r.south + latitudeShift});
  });
}

// Each side moves by half of span times fraction, so fraction 1 on the 15 degree latitude span
// moves both edges 7.5 degrees, from 45..30 to 52.5..22.5.
extern "C" void GrowPanframe(double fraction) {
  tv::Guarded([&] {
    const GeoRect& r = TheRegion().rect;
    CommitRect(Grown(r, (r.north - r.south) * fraction * 0.5, (r.east - r.west) * fraction * 0.5));
  });
}

// Each side moves by half of (span / factor - span); factor 2 on an 18 degree longitude span gives
// -4.5, so 126..144 becomes 130.5..139.5.
extern "C" void ZoomPanframe(double factor) {
  tv::Guarded([&] {
    if (!(factor > 0.0)) return;  // 0, negative and not-a-number factors
    const GeoRect& r = TheRegion().rect;
    const double latSpan = r.north - r.south, lonSpan = r.east - r.west;
    CommitRect(Grown(r, (latSpan / factor - latSpan) * 0.5, (lonSpan / factor - lonSpan) * 0.5));
  });
}

extern "C" void FitPanframe(void) {
  tv::Guarded([&] {
    const panframe::Region& g = TheRegion();
    const GeoRect& r = g.rect;
    const double middle = (r.south + r.north) * 0.5;
    const double hd = Distance(middle, r.west, middle, r.east);
    const double vd = Distance(r.north, r.west, r.south, r.west);
    if (hd < 0.001 || vd < 0.001 || g.height == 0 || g.width == 0) return;
    // The ratio is pixels per ground metre across over pixels per metre down; at 1 or more the
    // longitude span grows by that ratio, otherwise the latitude span grows by its inverse q,
    // treating ground length as linear in degrees.
    const double ratio = (g.width / hd) / (g.height / vd);
    if (ratio >= 1.0) {
      CommitRect(Grown(r, 0.0, (r.east - r.west) * (ratio - 1.0) * 0.5));
    } else {
      const double q = (hd / g.width) / (vd / g.height);
      CommitRect(Grown(r, (r.north - r.south) * (q - 1.0) * 0.5, 0.0));
    }
  });
}

// The new edges are worked out from the old pixel size before it is overwritten; going from 640 to
// 1280 wide turns east 144 into 126 + 2 x 18 = 162, while north and west stay.
extern "C" void ExpandRectPanframe(int32_t width, int32_t height) {
  tv::Guarded([&] {
    panframe::Region& g = TheRegion();
    GeoRect r = g.rect;
    if (g.width != 0) r.east = r.west + (double(width) / g.width) * (r.east - r.west);
    if (g.height != 0) r.south = r.north - (double(height) / g.height) * (r.north - r.south);
    CommitRect(r);
    g.width = width;
    g.height = height;
  });
}
