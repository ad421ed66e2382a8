// tavrel trim IN OUT: drops the standing-still points before take-off and
// after landing from every segment of every track, recomputes the distances
// and writes the tracks to OUT.

#include <cstdio>
#include <string>

#include "command.h"
#include "trackfiles.h"
#include "trackvault/trackvault.h"

namespace {

int Trim(const tavrel::Args& args) {
  if (args.size() != 2) return tavrel::Fail("usage: tavrel trim IN OUT");
  std::string error;
  if (!tavrel::ReadTrackFile(args[0], &error)) return tavrel::Fail(error);
  for (int32_t t = 0; t < GetTrackCount_TVTK(); ++t) {
    const int32_t before = GetTrackDataCount_TVTK(t);
    RemoveStoppingData_TVTK(t);
    UpdateDistance_TVTK(t, 0.0);
    std::printf("track %d: %d of %d points kept\n", t, GetTrackDataCount_TVTK(t), before);
  }
  if (!tavrel::WriteTrackFile(args[1], TVTK_KIND_TRACKS, &error)) return tavrel::Fail(error);
  return 0;
}

}  // namespace

TAVREL_COMMAND(trim, "trim",
               "trim IN OUT          drop the standing-still points around each flight", Trim);
