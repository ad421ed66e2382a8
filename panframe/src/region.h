// The process-wide view region and the helpers its operations share.
#ifndef PANFRAME_REGION_H
#define PANFRAME_REGION_H

#include "panframe/panframe.h"

namespace panframe {

struct Region {
  GeoRect rect;
  int32_t width;   // pixels
  int32_t height;  // pixels
};

Region& TheRegion();
// Stores new edges unless one of them is infinite or not a number.
void CommitRect(const GeoRect& rect);
// Great-circle distance in metres, radius reduction 0.
double Distance(double lat1, double lon1, double lat2, double lon2);

}  // namespace panframe

#endif
