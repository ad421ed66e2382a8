// tavrel map: draws the tiled map around a flight (or the flight alone) into
// an image the way a desktop host draws its window, and saves it as PNG. The
// flight is coloured by climb and sink, with its take-offs, landings and
// numbered climbs, a legend and a scale bar.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "command.h"
#include "host/analysis/analyse_report.h"
#include "host/analysis/flight_score.h"
#include "host/files/trackfiles.h"
#include "host/pictures/map_overlay.h"
#include "host/pictures/png_file.h"
#include "host/text/report_text.h"
#include "option_numbers.h"
#include "panframe/panframe.h"
#include "tilecanvas/tilecanvas.h"
#include "tv/dib.h"

namespace {

constexpr const char* kSynopsis =
    "map [--map DIR/m_MapInfoFile.dat] [--track FLIGHT] [--center LAT,LON] [--zoom F] "
    "[--size WxH] [--score xcontest|ffvl] --out view.png   the flight coloured by climb and "
    "sink, take-off, landing, numbered climbs, legend, scale bar; --score: its scored route";

struct Options {
  std::string map, track, out;
  int32_t scoreRules = -1;  // the rules of the route drawn, -1: none
  bool hasCenter = false;
  double lat = 0, lon = 0, zoom = 1.0;
  int width = 1024, height = 768;
};

struct LatLon {
  double lat, lon;
};

// The zoom factors the view takes: beyond them a map is a blur of one tile's
// pixels or a speck.
constexpr double kMinZoom = 0.01, kMaxZoom = 100.0;
// The sides of the picture, pixels.
constexpr long kMinSide = 16, kMaxSide = 8192;
// A flight of one place (one point, or all of them where it stood) gets a
// view at least this many degrees of latitude across, about a kilometre.
constexpr double kMinViewDegrees = 0.01;

bool ParseOptions(tavrel::Args args, Options* o, std::string* error) {
  o->map = tavrel::TakeOption(args, "--map");
  o->track = tavrel::TakeOption(args, "--track");
  o->out = tavrel::TakeOption(args, "--out");
  const std::string center = tavrel::TakeOption(args, "--center");
  const std::string zoom = tavrel::TakeOption(args, "--zoom", "1");
  const std::string size = tavrel::TakeOption(args, "--size", "1024x768");
  const std::string score = tavrel::TakeOption(args, "--score");
  if (!args.empty()) return *error = "unexpected argument '" + args[0] + "'", false;
  if (o->out.empty()) return *error = "--out is required", false;
  if (o->map.empty() && o->track.empty()) return *error = "give --map, --track or both", false;
  if (!score.empty()) {
    o->scoreRules = tavrel::RulesByName(score);
    if (o->scoreRules < 0) return *error = "--score wants xcontest or ffvl", false;
    if (o->track.empty()) return *error = "--score scores the --track flight: give one", false;
  }
  for (const std::string* input : {&o->map, &o->track}) {
    if (!input->empty() && tavrel::SameFile(o->out, *input))
      return *error = "'" + o->out + "' is the file read with it: name another picture", false;
  }
  if (!center.empty()) {
    const std::vector<std::string_view> f = tavrel::SplitFields(center, ',');
    o->hasCenter = f.size() == 2 && tavrel::ParseNumber(f[0], &o->lat) &&
                   tavrel::ParseNumber(f[1], &o->lon) && std::fabs(o->lat) <= 90 &&
                   std::fabs(o->lon) <= 180;
    if (!o->hasCenter) return *error = "--center wants LAT,LON", false;
  }
  if (!tavrel::ParseNumber(zoom, &o->zoom) || !(o->zoom >= kMinZoom && o->zoom <= kMaxZoom))
    return *error = "--zoom wants a factor from " + tavrel::Number(kMinZoom, 2) + " to " +
                    tavrel::Number(kMaxZoom, 0),
           false;
  const std::vector<std::string_view> wh = tavrel::SplitFields(size, 'x');
  long width = 0, height = 0;
  if (wh.size() != 2 || !tavrel::ParseNumber(wh[0], kMinSide, kMaxSide, &width) ||
      !tavrel::ParseNumber(wh[1], kMinSide, kMaxSide, &height))
    return *error = "--size wants WxH, " + std::to_string(kMinSide) + " to " +
                    std::to_string(kMaxSide) + " pixels a side",
           false;
  o->width = static_cast<int>(width);
  o->height = static_cast<int>(height);
  return true;
}

// The flight file's first track with what the map marks on it: its climbs
// as tavrel analyse finds and numbers them, and the take-off and landing of
// each segment as tavrel info reports them; only its positions when its
// points carry no times.
bool ReadTrack(const std::string& path, int32_t scoreRules, tavrel::MapFlight* flight,
               std::string* error) {
  tavrel::AnalysisReport report;
  if (!tavrel::ReadFlight(path, 0, 0, &report.points, error)) return false;
  if (scoreRules >= 0) {
    tavrel::ScoreOptions how;
    how.rules = scoreRules;
    tavrel::FlightScore score;
    if (!tavrel::ScorePoints(report.points, how, &score, error)) {
      *error = "cannot score '" + path + "': " + *error;
      return false;
    }
    tavrel::MapFlight::Route route;
    for (const ScorepathPoint& p : score.result.points)
      route.points.push_back({p.latitude, p.longitude});
    route.triangle = score.result.type != SCOREPATH_FREE_FLIGHT;
    route.caption = tavrel::ScoreCaption(score);
    flight->route = std::move(route);
  }
  std::string untimed;
  flight->timed = tavrel::PointsHaveTimes(report, &untimed);
  if (!flight->timed) {
    flight->points = std::move(report.points);
    return true;
  }
  for (int32_t s = 1; s <= GetTrackSegmentCount_TVTK(0); ++s) {
    tavrel::FlightSpan span{};
    double lat = 0, lon = 0, alt = 0;
    if (!tavrel::FlightSpanOf(0, s, &span)) continue;
    if (GetTrackPosition_TVTK(0, span.takeoff, &lat, &lon, &alt))
      flight->takeoffs.push_back({lat, lon});
    if (GetTrackPosition_TVTK(0, span.landing, &lat, &lon, &alt))
      flight->landings.push_back({lat, lon});
  }
  tavrel::AnalyseAsPilot(&report);
  for (const tavrel::ClimbRow& c : report.climbs) flight->climbs.push_back({c.start, c.end});
  flight->points = std::move(report.points);
  return true;
}

struct Bounds {
  double north, west, south, east;  // degrees
};

Bounds BoundsOf(const std::vector<tavrel::FlightPoint>& p) {
  Bounds b{p[0].lat, p[0].lon, p[0].lat, p[0].lon};
  for (const tavrel::FlightPoint& q : p) {
    b.north = std::max(b.north, q.lat), b.south = std::min(b.south, q.lat);
    b.east = std::max(b.east, q.lon), b.west = std::min(b.west, q.lon);
  }
  return b;
}

LatLon CentreOf(const std::vector<tavrel::FlightPoint>& p) {
  const Bounds b = BoundsOf(p);
  return {(b.south + b.north) * 0.5, (b.west + b.east) * 0.5};
}

void Paint(cairo_t* cr, double r, double g, double b) {
  cairo_set_source_rgb(cr, r, g, b);
  cairo_paint(cr);
}

// Loads the map, centres it and draws it with its labels.
bool DrawMap(cairo_t* cr, const Options& o, const std::vector<tavrel::FlightPoint>& track) {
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
void FrameTrack(const Options& o, const std::vector<tavrel::FlightPoint>& p) {
  Bounds b = BoundsOf(p);
  const double half = kMinViewDegrees / 2, midLat = (b.north + b.south) / 2,
               midLon = (b.west + b.east) / 2;
  const double halfLon = half / std::max(std::cos(midLat * M_PI / 180.0), kMinViewDegrees);
  b.north = std::max(b.north, midLat + half), b.south = std::min(b.south, midLat - half);
  b.east = std::max(b.east, midLon + halfLon), b.west = std::min(b.west, midLon - halfLon);
  SetGeoCoordPanframe_TileCnv(b.north, b.west, b.south, b.east);
  SetDrawSizePanframe_TileCnv(o.width, o.height);
  GrowPanframe_TileCnv(0.1);
  FitPanframe_TileCnv();
  if (o.hasCenter) centering_TileCnv(o.lat, o.lon);
  setZoom_TileCnv(o.zoom);
}

tavrel::Pixel Project(double lat, double lon) {
  tavrel::Pixel p{};
  Geocoord2Pixel_TileCnv(lat, lon, &p.x, &p.y);
  return p;
}

// Draws the flight, its marks, the legend and the scale bar of the view;
// returns the scale bar's length in metres.
double DrawOverlay(cairo_t* cr, const Options& o, const tavrel::MapFlight& flight) {
  LatLon centre{};
  getCenter_TileCnv(&centre.lat, &centre.lon);
  const double metresPerPixel = tavrel::MetresPerPixel(Project, centre.lat, centre.lon);
  return tavrel::DrawOverlay(cr, o.width, o.height, flight, Project, metresPerPixel);
}

int Map(const tavrel::Args& in) {
  Options o;
  std::string error;
  if (!ParseOptions(in, &o, &error)) return tavrel::Fail(error + "\nusage: " + kSynopsis);
  tavrel::MapFlight flight;
  if (!o.track.empty() && !ReadTrack(o.track, o.scoreRules, &flight, &error))
    return tavrel::Fail(error);
  const std::vector<tavrel::FlightPoint>& track = flight.points;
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
  const double scaleMetres = ok ? DrawOverlay(cr, o, flight) : 0.0;
  if (ok && !tavrel::WritePngFile(surface, o.out, &error)) {
    ok = false;
    error = "cannot write '" + o.out + "': " + error;
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  tavrel::ReleaseFontCaches();
  if (!ok) return tavrel::Fail(error);
  std::printf("%s: %dx%d%s", o.out.c_str(), o.width, o.height, o.map.empty() ? "" : ", map");
  if (!track.empty()) std::printf(", track, %zu climbs", flight.climbs.size());
  if (scaleMetres > 0) std::printf(", scale bar %s", tavrel::LengthText(scaleMetres).c_str());
  std::printf("\n");
  return 0;
}

}  // namespace

TAVREL_COMMAND(map, "map", kSynopsis, Map);
