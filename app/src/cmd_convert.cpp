// tavrel convert IN OUT: reads a track file and writes it in the format of
// OUT's extension; a KML file of tracks with times or climb colours is the
// host's own.
#include <cctype>
#include <cstdio>

#include "command.h"
#include "host/files/kml_tracks.h"
#include "host/files/trackfiles.h"
#include "trackvault/trackvault.h"

namespace {

constexpr const char* kUsage =
    "usage: tavrel convert IN OUT [--waypoints|--routes] [--timed] [--colour climb]";
constexpr const char* kKmlExtension = ".kml";

// --waypoints or --routes: the kind of data a POT or KML output holds
// (tracks unless one is given); false when both are.
bool TakeKind(tavrel::Args& args, TvtkDataKind* kind) {
  const bool waypoints = tavrel::TakeFlag(args, "--waypoints");
  const bool routes = tavrel::TakeFlag(args, "--routes");
  *kind = waypoints ? TVTK_KIND_WAYPOINTS : routes ? TVTK_KIND_ROUTES : TVTK_KIND_TRACKS;
  return !(waypoints && routes);
}

// --timed and --colour climb: the host's KML of tracks; false with a
// reason in *error when they do not fit the other arguments.
bool TakeKmlOptions(tavrel::Args& args, TvtkDataKind kind, tavrel::KmlTrackOptions* options,
                    bool* given, std::string* error) {
  options->timed = tavrel::TakeFlag(args, "--timed");
  const std::string colour = tavrel::TakeOption(args, "--colour");
  options->colourByClimb = colour == "climb";
  *given = options->timed || !colour.empty();
  if (!colour.empty() && colour != "climb") return *error = "--colour takes climb", false;
  if (!*given) return true;
  if (kind != TVTK_KIND_TRACKS) return *error = "--timed and --colour draw tracks only", false;
  const std::string out = args.size() == 2 ? args[1] : "";
  const size_t dot = out.find_last_of('.');
  std::string ext = dot == std::string::npos ? "" : out.substr(dot);
  for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (args.size() == 2 && ext != kKmlExtension) {
    return *error = "--timed and --colour write a .kml file", false;
  }
  return true;
}

int Convert(const tavrel::Args& given) {
  tavrel::Args args = given;
  TvtkDataKind kind;
  if (!TakeKind(args, &kind)) return tavrel::Fail("--waypoints and --routes exclude each other");
  tavrel::KmlTrackOptions kml;
  bool hostKml = false;
  std::string error;
  if (!TakeKmlOptions(args, kind, &kml, &hostKml, &error)) return tavrel::Fail(error);
  if (args.size() != 2) return tavrel::Fail(kUsage);
  if (!tavrel::IsWritable(args[1], &error) || !tavrel::ReadTrackFile(args[0], &error)) {
    return tavrel::Fail(error);
  }
  if (hostKml && !tavrel::WriteKmlTracks(args[1], kml, &error)) {
    return tavrel::Fail("cannot write '" + args[1] + "': " + error);
  }
  if (!hostKml && !tavrel::WriteTrackFile(args[1], kind, &error)) return tavrel::Fail(error);
  std::printf("%s -> %s: %d tracks, %d waypoints\n", args[0].c_str(), args[1].c_str(),
              GetTrackCount_TVTK(), GetWaypointCount_TVTK());
  return 0;
}

}  // namespace

TAVREL_COMMAND(convert, "convert",
               "convert IN OUT [--waypoints|--routes] [--timed] [--colour climb]  convert by "
               "extension: reads .tvk .igc .pot .gpx, writes .tvk .igc .pot .kml .gpx; a .kml "
               "--timed replays in time, --colour climb colours by vertical speed",
               Convert);
