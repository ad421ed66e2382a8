// The view region: state, size and the rectangle as a whole.
#include "region.h"

#include <cmath>

#include "terrameter/terrameter.h"
#include "tv/export_guard.h"

namespace panframe {

Region& TheRegion() {
  // A function-local static starts as 126-144 E, 30-45 N on 640 x 480 on first use; every export
  // reads and writes this one object.
  static Region region{{126.0, 45.0, 144.0, 30.0}, 640, 480};
  return region;
}

// The rectangle is replaced whole or not at all, so one bad edge leaves all four old edges in
// place.
void CommitRect(const GeoRect& r) {
  if (std::isfinite(r.west) && std::isfinite(r.north) && std::isfinite(r.east) &&
      std::isfinite(r.south))
    TheRegion().rect = r;
}

// Passes 0.0 as the last argument of CalcDistance, the radius reduction named in region.h.
double Distance(double lat1, double lon1, double lat2, double lon2) {
  return CalcDistance(lat1, lon1, lat2, lon2, 0.0);
}

}  // namespace panframe

using panframe::TheRegion;

extern "C" void SetGeoCoordPanframe(GeoRect rect) {
  tv::Guarded([&] { panframe::CommitRect(rect); });
}

extern "C" GeoRect GetGeoCoordPanframe(void) {
  return tv::Guarded(GeoRect{}, [&] { return TheRegion().rect; });
}

// Any size is stored, zero and negative included; the conversions and FitPanframe test for a zero
// width or height themselves.
extern "C" void SetDrawSizePanframe(int32_t width, int32_t height) {
  tv::Guarded([&] {
    TheRegion().width = width;
    TheRegion().height = height;
  });
}

extern "C" void GetDrawSizePanframe(int32_t* width, int32_t* height) {
  tv::Guarded([&] {
    if (width) *width = TheRegion().width;
    if (height) *height = TheRegion().height;
  });
}
