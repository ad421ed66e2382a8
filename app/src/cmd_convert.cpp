// tavrel convert IN OUT: reads a track file and writes it in the format of
// OUT's extension.
#ifdef TV_HAVE_TRACKVAULT
#include <cstdio>

#include "command.h"
#include "trackfiles.h"
#include "trackvault/trackvault.h"

namespace {

int Convert(const tavrel::Args& args) {
  if (args.size() != 2) return tavrel::Fail("usage: tavrel convert IN OUT");
  std::string error;
  if (!tavrel::FormatOf(args[1]) || !tavrel::FormatOf(args[1])->write) {
    return tavrel::Fail("cannot write '" + args[1] + "': not a track file this program writes (" +
                        tavrel::KnownExtensions(false) + ")");
  }
  if (!tavrel::ReadTrackFile(args[0], &error)) return tavrel::Fail(error);
  if (GetTrackCount_TVTK() == 0 && tavrel::FormatOf(args[1])->extension == std::string(".igc")) {
    return tavrel::Fail("'" + args[0] + "' holds no track to write as IGC");
  }
  if (!tavrel::WriteTrackFile(args[1], &error)) return tavrel::Fail(error);
  std::printf("%s -> %s: %d tracks, %d waypoints\n", args[0].c_str(), args[1].c_str(),
              GetTrackCount_TVTK(), GetWaypointCount_TVTK());
  return 0;
}

}  // namespace

TAVREL_COMMAND(convert, "convert", "convert IN OUT       convert by extension: reads .tvk .igc .pot, writes .tvk .igc .pot .kml", Convert);
#endif
