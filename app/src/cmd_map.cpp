// tavrel map: draws the tiled map around a flight (or the flight alone) into
// an image the way a desktop host draws its window, and saves it as PNG.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "panframe/panframe.h"
#include "tilecanvas/tilecanvas.h"
#include "trackfiles.h"
#include "tv/dib.h"

namespace {

constexpr const char* kSynopsis =
    "map --map DIR/m_MapInfoFile.dat [--track FLIGHT] [--center LAT,LON] [--zoom F] [--size WxH] "
    "--out view.png";

struct Options {
  std::string map, track, out;
  bool hasCenter = false;
  double lat = 0, lon = 0, zoom = 1.0;
  int width = 1024, height = 768;
};

struct LatLon {
  double lat, lon;
};

bool ParseOptions(tavrel::Args args, Options* o, std::string* error) {
  o->map = tavrel::TakeOption(args, "--map");
  o->track = tavrel::TakeOption(args, "--track");
  o->out = tavrel::TakeOption(args, "--out");
  const std::string center = tavrel::TakeOption(args, "--center");
  const std::string zoom = tavrel::TakeOption(args, "--zoom", "1");
  const std::string size = tavrel::TakeOption(args, "--size", "1024x768");
  if (!args.empty()) return *error = "unexpected argument '" + args[0] + "'", false;
  if (o->out.empty()) return *error = "--out is required", false;
  if (o->map.empty() && o->track.empty()) return *error = "give --map, --track or both", false;
  if (!center.empty()) {
    o->hasCenter = std::sscanf(center.c_str(), "%lf,%lf", &o->lat, &o->lon) == 2;
    if (!o->hasCenter) return *error = "--center wants LAT,LON", false;
  }
  if (std::sscanf(zoom.c_str(), "%lf", &o->zoom) != 1 || !(o->zoom > 0))
    return *error = "--zoom wants a positive factor", false;
  if (std::sscanf(size.c_str(), "%dx%d", &o->width, &o->height) != 2 || o->width < 16 ||
      o->height < 16 || o->width > 8192 || o->height > 8192)
    return *error = "--size wants WxH, 16 to 8192 pixels a side", false;
  return true;
}

// The positions of the flight file's first track.
bool ReadTrack(const std::string& path, std::vector<LatLon>* points, std::string* error) {
  std::vector<tavrel::FlightPoint> flight;
  if (!tavrel::ReadFlight(path, 0, 0, &flight, error)) return false;
  for (const tavrel::FlightPoint& p : flight) points->push_back({p.lat, p.lon});
  return true;
}

struct Bounds {
  double north, west, south, east;  // degrees
};

Bounds BoundsOf(const std::vector<LatLon>& p) {
  Bounds b{p[0].lat, p[0].lon, p[0].lat, p[0].lon};
  for (const LatLon& q : p) {
    b.north = std::max(b.north, q.lat), b.south = std::min(b.south, q.lat);
    b.east = std::max(b.east, q.lon), b.west = std::min(b.west, q.lon);
  }
  return b;
}

LatLon CentreOf(const std::vector<LatLon>& p) {
  const Bounds b = BoundsOf(p);
  return {(b.south + b.north) * 0.5, (b.west + b.east) * 0.5};
}

void Paint(cairo_t* cr, double r, double g, double b) {
  cairo_set_source_rgb(cr, r, g, b);
  cairo_paint(cr);
}

// Loads the map, centres it and draws it with its labels.
bool DrawMap(cairo_t* cr, const Options& o, const std::vector<LatLon>& track) {
  if (!loadMapInfo_TileCnv(o.map.c_str())) return false;
  LatLon centre{};
  GetCenterPanframe(&centre.lat, &centre.lon);  // the whole map's, right after loading
  if (!track.empty()) centre = CentreOf(track);
  if (o.hasCenter) centre = {o.lat, o.lon};
  setZoom_TileCnv(o.zoom);
  const TileCnvRect rect{0, 0, o.width, o.height};
  drawMap_TileCnv(cr, rect);  // makes the rectangle known, for centring in it
  centering_TileCnv(centre.lat, centre.lon);
  Paint(cr, 1, 1, 1);
  cairo_set_source_rgb(cr, 0, 0, 0);
  return drawMap_TileCnv(cr, rect) != 0;
}

// Without a map: the view region around the flight, to equal ground scale.
void FrameTrack(const Options& o, const std::vector<LatLon>& p) {
  const Bounds b = BoundsOf(p);
  SetGeoCoordPanframe_TileCnv(b.north, b.west, b.south, b.east);
  SetDrawSizePanframe_TileCnv(o.width, o.height);
  GrowPanframe_TileCnv(0.1);
  FitPanframe_TileCnv();
  if (o.hasCenter) centering_TileCnv(o.lat, o.lon);
  setZoom_TileCnv(o.zoom);
}

void DrawTrack(cairo_t* cr, const std::vector<LatLon>& points) {
  cairo_set_source_rgb(cr, 0.85, 0.05, 0.05);
  cairo_set_line_width(cr, 2.0);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const LatLon& p : points) {
    double x, y;
    Geocoord2Pixel_TileCnv(p.lat, p.lon, &x, &y);
    cairo_line_to(cr, x, y);
  }
  cairo_stroke(cr);
}

int Map(const tavrel::Args& in) {
  Options o;
  std::string error;
  if (!ParseOptions(in, &o, &error)) return tavrel::Fail(error + "\nusage: " + kSynopsis);
  std::vector<LatLon> track;
  if (!o.track.empty() && !ReadTrack(o.track, &track, &error)) return tavrel::Fail(error);
  // The tile cache covers the display; the picture must fit in it.
  PlatformSetDisplaySize(std::max(o.width, 1920), std::max(o.height, 1080));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, o.width, o.height);
  cairo_t* cr = cairo_create(surface);
  Paint(cr, 1, 1, 1);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 14.0);
  cairo_set_source_rgb(cr, 0, 0, 0);
  bool ok = true;
  if (!o.map.empty()) {
    ok = DrawMap(cr, o, track);
    if (!ok) error = "cannot load or draw the map '" + o.map + "'";
  } else {
    FrameTrack(o, track);
  }
  if (ok && !track.empty()) DrawTrack(cr, track);
  if (ok && cairo_surface_write_to_png(surface, o.out.c_str()) != CAIRO_STATUS_SUCCESS) {
    ok = false;
    error = "cannot write '" + o.out + "'";
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  // The font caches live until the program ends; empty them so that leak
  // checkers see only what was ours.
  cairo_debug_reset_static_data();
  FcFini();
  if (!ok) return tavrel::Fail(error);
  std::printf("%s: %dx%d%s%s\n", o.out.c_str(), o.width, o.height, o.map.empty() ? "" : ", map",
              track.empty() ? "" : ", track");
  return 0;
}

}  // namespace

TAVREL_COMMAND(map, "map", kSynopsis, Map);
