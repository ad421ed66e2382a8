// tavrel convert IN OUT: reads a track file and writes it in the format of
// OUT's extension.
#include <cstdio>

#include "command.h"
#include "trackfiles.h"
#include "trackvault/trackvault.h"

namespace {

// --waypoints or --routes: the kind of data a POT or KML output holds.
int32_t TakeKind(tavrel::Args& args) {
  const bool waypoints = tavrel::TakeFlag(args, "--waypoints");
  const bool routes = tavrel::TakeFlag(args, "--routes");
  if (waypoints && routes) return 0;
  return waypoints ? 2 : routes ? 3 : 1;
}

int Convert(const tavrel::Args& given) {
  tavrel::Args args = given;
  const int32_t kind = TakeKind(args);
  if (kind == 0) return tavrel::Fail("--waypoints and --routes exclude each other");
  if (args.size() != 2) return tavrel::Fail("usage: tavrel convert IN OUT [--waypoints|--routes]");
  std::string error;
  if (!tavrel::FormatOf(args[1]) || !tavrel::FormatOf(args[1])->write) {
    return tavrel::Fail("cannot write '" + args[1] + "': not a track file this program writes (" +
                        tavrel::KnownExtensions(false) + ")");
  }
  if (!tavrel::ReadTrackFile(args[0], &error)) return tavrel::Fail(error);
  if (GetTrackCount_TVTK() == 0 && tavrel::FormatOf(args[1])->extension == std::string(".igc")) {
    return tavrel::Fail("'" + args[0] + "' holds no track to write as IGC");
  }
  if (!tavrel::WriteTrackFileKind(args[1], kind, &error)) return tavrel::Fail(error);
  std::printf("%s -> %s: %d tracks, %d waypoints\n", args[0].c_str(), args[1].c_str(),
              GetTrackCount_TVTK(), GetWaypointCount_TVTK());
  return 0;
}

}  // namespace

TAVREL_COMMAND(convert, "convert",
               "convert IN OUT [--waypoints|--routes]  convert by extension: reads .tvk .igc .pot, "
               "writes .tvk .igc .pot .kml",
               Convert);
