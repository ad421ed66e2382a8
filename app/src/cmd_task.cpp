// tavrel task: competition task geometry at a turnpoint through Terrameter's
// exports: the axis of the FAI sector, and where the shortest route through
// three turnpoint cylinders touches each of them.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "command.h"
#include "option_numbers.h"
#include "terrameter/terrameter.h"

namespace {

constexpr const char* kSynopsis =
    "task LAT,LON[,R] LAT,LON[,R] LAT,LON[,R]  FAI sector and cylinder touching points";
// Cylinder radius when a turnpoint gives none, metres.
constexpr double kDefaultRadius = 400.0;

// One parsed argument; a missing radius stays kDefaultRadius.
struct Turnpoint {
  double lat = 0, lon = 0;         // degrees
  double radius = kDefaultRadius;  // metres
};

// Two or three comma-separated numbers and nothing else.
bool ParseTurnpoint(const std::string& text, Turnpoint* tp) {
  // v starts with the default radius, so a two-field argument keeps 400 m. For example '45.5,6.2'
  // gives radius 400, '45.5,,6.2' fails on its empty middle field, and '1,2,3,4' fails on its
  // count.
  double v[3] = {0, 0, kDefaultRadius};
  const std::vector<std::string_view> fields = tavrel::SplitFields(text, ',');
  if (fields.size() < 2 || fields.size() > 3) return false;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (!tavrel::ParseNumber(fields[i], &v[i])) return false;
  }
  // Written with negations so that a NaN fails too. Longitude may run to ±360, and a radius of 0
  // is taken.
  if (!(std::fabs(v[0]) <= 90.0) || !(std::fabs(v[1]) <= 360.0) || !(v[2] >= 0.0)) return false;
  *tp = {v[0], v[1], v[2]};
  return true;
}

void PrintFaiSector(const Turnpoint* p) {
  // The sector belongs to turnpoint 2, between the leg from 1 and the leg to 3. Its axis is
  // printed both as returned and after bearingDeg2descartesDeg.
  double axis = CalcFAISectorDirection(p[0].lat, p[0].lon, p[1].lat, p[1].lon, p[2].lat, p[2].lon);
  std::printf("FAI sector at turnpoint 2\n");
  std::printf("  axis      %.2f degrees counterclockwise from east (bearing %.2f)\n", axis,
              bearingDeg2descartesDeg(axis));
  // Both bearings are taken from turnpoint 2: one toward 1 and one toward 3.
  std::printf("  legs      in from bearing %.2f, out on bearing %.2f\n",
              CalcDirection(p[1].lat, p[1].lon, p[0].lat, p[0].lon),
              CalcDirection(p[1].lat, p[1].lon, p[2].lat, p[2].lon));
}

void PrintCylinders(const Turnpoint* p) {
  std::printf("\nshortest route through the cylinders\n");
  double lat = 0, lon = 0, d = 0;
  for (int16_t mode = 0; mode < 3; ++mode) {
    double r = CalcCylinderTangency(p[0].lat, p[0].lon, p[0].radius, p[1].lat, p[1].lon,
                                    p[1].radius, p[2].lat, p[2].lon, p[2].radius, mode, &lat, &lon);
    if (mode == 1) d = r;
    const Turnpoint& c = p[mode];
    std::printf("  cylinder %d (%.0f m)  touches at %.6f, %.6f  (%.0f m from its centre)\n",
                mode + 1, c.radius, lat, lon, CalcDistance(c.lat, c.lon, lat, lon, 0.0));
  }
  // Compared with the radius of turnpoint 2; an equal distance counts as outside.
  std::printf("  line 1-3 passes %.0f m from turnpoint 2 along the bisector (%s)\n", d,
              d >= p[1].radius ? "outside its cylinder" : "through its cylinder");
}

int RunTask(const tavrel::Args& args) {
  // Exactly three turnpoints are needed; any other count prints the synopsis and fails.
  if (args.size() != 3) return tavrel::Fail(std::string("usage: ") + kSynopsis);
  Turnpoint p[3];
  for (int i = 0; i < 3; ++i) {
    if (!ParseTurnpoint(args[static_cast<size_t>(i)], &p[i])) {
      return tavrel::Fail("turnpoint '" + args[static_cast<size_t>(i)] +
                          "' wants LAT,LON or LAT,LON,RADIUS (degrees, metres)");
    }
  }
  PrintFaiSector(p);
  PrintCylinders(p);
  return 0;
}

}  // namespace

TAVREL_COMMAND(task, "task", kSynopsis, RunTask);
