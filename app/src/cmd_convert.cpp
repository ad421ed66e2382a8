// tavrel convert IN OUT: reads a track file and writes it in the format of
// OUT's extension.
#include <cstdio>

#include "command.h"
#include "trackfiles.h"
#include "trackvault/trackvault.h"

namespace {

constexpr const char* kUsage = "usage: tavrel convert IN OUT [--waypoints|--routes]";

// --waypoints or --routes: the kind of data a POT or KML output holds
// (tracks unless one is given); false when both are.
bool TakeKind(tavrel::Args& args, TvtkDataKind* kind) {
  const bool waypoints = tavrel::TakeFlag(args, "--waypoints");
  const bool routes = tavrel::TakeFlag(args, "--routes");
  *kind = waypoints ? TVTK_KIND_WAYPOINTS : routes ? TVTK_KIND_ROUTES : TVTK_KIND_TRACKS;
  return !(waypoints && routes);
}

int Convert(const tavrel::Args& given) {
  tavrel::Args args = given;
  TvtkDataKind kind;
  if (!TakeKind(args, &kind)) return tavrel::Fail("--waypoints and --routes exclude each other");
  if (args.size() != 2) return tavrel::Fail(kUsage);
  std::string error;
  if (!tavrel::IsWritable(args[1], &error) || !tavrel::ReadTrackFile(args[0], &error) ||
      !tavrel::WriteTrackFile(args[1], kind, &error)) {
    return tavrel::Fail(error);
  }
  std::printf("%s -> %s: %d tracks, %d waypoints\n", args[0].c_str(), args[1].c_str(),
              GetTrackCount_TVTK(), GetWaypointCount_TVTK());
  return 0;
}

}  // namespace

TAVREL_COMMAND(convert, "convert",
               "convert IN OUT [--waypoints|--routes]  convert by extension: reads .tvk .igc .pot "
               ".gpx, writes .tvk .igc .pot .kml .gpx",
               Convert);
