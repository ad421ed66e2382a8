// What tavrel map draws over the map's tiles (or on its own): the flight in
// the colours of its climb classes, its take-offs and landings, its climbs
// numbered as tavrel analyse numbers them, a legend of the colours and marks,
// and a scale bar.
#ifndef TAVREL_MAP_OVERLAY_H
#define TAVREL_MAP_OVERLAY_H

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/files/trackfiles.h"

namespace tavrel {

// A point of the picture in device pixels, x right, y down.
struct Pixel {
  double x, y;
};

// Where the view draws a position given in degrees (latitude, longitude).
using Projection = std::function<Pixel(double lat, double lon)>;

struct MapFlight {
  struct Span {
    int32_t start, end;  // indices into points
  };
  struct Position {
    double lat, lon;  // degrees
  };
  std::vector<FlightPoint> points;
  // False when the points carry no times: the flight is drawn in one colour
  // without a legend, since nothing tells its climbs from its sink.
  bool timed = true;
  std::vector<Span> climbs;  // numbered from 1 in this order
  std::vector<Position> takeoffs, landings;
  // The scored route, when one is drawn: its points in flight order (start,
  // three turnpoints, finish; a triangle's start and finish are its closing
  // pair) and the legend's line for it ("FAI Triangle 428.60 (xcontest)").
  struct Route {
    std::vector<Position> points;
    bool triangle = false;
    std::string caption;
  };
  std::optional<Route> route;
};

// Ground metres per pixel of the view at a position (degrees), measured
// along its latitude; 0 when the view does not spread it over pixels.
double MetresPerPixel(const Projection& project, double lat, double lon);

// The length (metres) a scale bar shows at a scale of metresPerPixel when it
// may be at most maxPixels long: 1, 2 or 5 times a power of ten; 0 when
// there is no scale.
double ScaleBarMetres(double metresPerPixel, double maxPixels);

// The length as the bar's label says it: "500 m", "2 km".
std::string LengthText(double metres);

// Draws the flight (when it has points), its marks and the legend, and a
// scale bar for metresPerPixel (none when it is 0), over a picture of width x
// height pixels. Returns the scale bar's length in metres (0: none).
double DrawOverlay(cairo_t* cr, int width, int height, const MapFlight& flight,
                   const Projection& project, double metresPerPixel);

}  // namespace tavrel

#endif
