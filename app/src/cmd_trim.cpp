// tavrel trim IN OUT: drops the standing-still points before take-off and
// after landing from every segment of every track, recomputes the distances
// and writes the tracks to OUT.

#include <cstdio>
#include <string>

#include "command.h"
#include "host/files/trackfiles.h"
#include "trackvault/trackvault.h"

namespace {

int Trim(const tavrel::Args& args) {
  if (args.size() != 2) return tavrel::Fail("usage: tavrel trim IN OUT");
  std::string error;
  if (!tavrel::IsWritable(args[1], &error) || !tavrel::ReadTrackFile(args[0], &error)) {
    return tavrel::Fail(error);
  }
  // What was kept is reported once the file holds it.
  std::string report;
  for (int32_t t = 0; t < GetTrackCount_TVTK(); ++t) {
    const int32_t before = GetTrackDataCount_TVTK(t);
    RemoveStoppingData_TVTK(t);
    UpdateDistance_TVTK(t, 0.0);
    report += "track " + std::to_string(t) + ": " + std::to_string(GetTrackDataCount_TVTK(t)) +
              " of " + std::to_string(before) + " points kept\n";
  }
  if (!tavrel::WriteTrackFile(args[1], TVTK_KIND_TRACKS, &error)) return tavrel::Fail(error);
  std::fwrite(report.data(), 1, report.size(), stdout);
  return 0;
}

}  // namespace

TAVREL_COMMAND(trim, "trim",
               "trim IN OUT          drop the standing-still points around each flight", Trim);
