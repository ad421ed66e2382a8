// tavrel convert IN OUT: reads a track file and writes it in the format of
// OUT's extension; a KML file of tracks with times or climb colours is the
// host's own.
#include <cctype>
#include <cstdio>

#include "command.h"
#include "host/analysis/flight_score.h"
#include "host/files/kml_tracks.h"
#include "host/files/trackfiles.h"
#include "trackvault/trackvault.h"

namespace {

constexpr const char* kUsage =
    "usage: tavrel convert IN OUT [--waypoints|--routes] [--timed] [--colour climb] "
    "[--score xcontest|ffvl]";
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
                    int32_t* scoreRules, bool* given, std::string* error) {
  options->timed = tavrel::TakeFlag(args, "--timed");
  const std::string colour = tavrel::TakeOption(args, "--colour");
  const std::string score = tavrel::TakeOption(args, "--score");
  options->colourByClimb = colour == "climb";
  *given = options->timed || !colour.empty() || !score.empty();
  if (!colour.empty() && colour != "climb") return *error = "--colour takes climb", false;
  *scoreRules = score.empty() ? -1 : tavrel::RulesByName(score);
  if (!score.empty() && *scoreRules < 0) return *error = "--score wants xcontest or ffvl", false;
  if (!*given) return true;
  if (kind != TVTK_KIND_TRACKS) {
    return *error = "--timed, --colour and --score draw tracks only", false;
  }
  const std::string out = args.size() == 2 ? args[1] : "";
  const size_t dot = out.find_last_of('.');
  std::string ext = dot == std::string::npos ? "" : out.substr(dot);
  for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (args.size() == 2 && ext != kKmlExtension) {
    return *error = "--timed, --colour and --score write a .kml file", false;
  }
  return true;
}

// Scores the flight file and puts its route into the KML options.
bool ScoredRoute(const std::string& path, int32_t rules, tavrel::KmlTrackOptions* kml,
                 std::string* error) {
  tavrel::ScoreOptions how;
  how.rules = rules;
  tavrel::FlightScore score;
  if (!tavrel::ScoreFlightFile(path, how, &score, error)) return false;
  tavrel::KmlRoute route;
  route.name = tavrel::ScoreCaption(score);
  route.triangle = score.result.type != SCOREPATH_FREE_FLIGHT;
  for (int32_t role = 0; role < SCOREPATH_ROUTE_POINTS; ++role) {
    const ScorepathPoint& p = score.result.points[role];
    route.roles.push_back(tavrel::RoleName(role));
    tavrel::FlightPoint at{};
    at.lat = p.latitude;
    at.lon = p.longitude;
    at.time = static_cast<int32_t>(p.time);
    route.points.push_back(at);
  }
  kml->route = std::move(route);
  return true;
}

int Convert(const tavrel::Args& given) {
  tavrel::Args args = given;
  TvtkDataKind kind;
  if (!TakeKind(args, &kind)) return tavrel::Fail("--waypoints and --routes exclude each other");
  tavrel::KmlTrackOptions kml;
  bool hostKml = false;
  std::string error;
  int32_t scoreRules = -1;
  if (!TakeKmlOptions(args, kind, &kml, &scoreRules, &hostKml, &error)) return tavrel::Fail(error);
  if (args.size() != 2) return tavrel::Fail(kUsage);
  if (!tavrel::IsWritable(args[1], &error)) return tavrel::Fail(error);
  if (scoreRules >= 0) {
    // The flight is read through the flight reader, which leaves it in the store.
    if (!ScoredRoute(args[0], scoreRules, &kml, &error)) return tavrel::Fail(error);
  } else if (!tavrel::ReadTrackFile(args[0], &error)) {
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
               "convert IN OUT [--waypoints|--routes] [--timed] [--colour climb] [--score "
               "xcontest|ffvl]  convert by extension: reads .tvk .igc .pot .gpx, writes .tvk .igc "
               ".pot .kml .gpx; a .kml --timed replays in time, --colour climb colours by "
               "vertical speed, --score adds the scored route",
               Convert);
