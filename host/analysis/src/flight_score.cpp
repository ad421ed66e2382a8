// Scoring a flight file: the points the one reader gives, with the validity
// of each fix, go to Scorepath; its route comes back as text or JSON.
#include "host/analysis/flight_score.h"

#include <string>

#include "host/files/trackfiles.h"
#include "host/text/json_text.h"
#include "host/text/report_text.h"
#include "trackvault/trackvault.h"

namespace tavrel {

namespace {

// Scores, distances and positions as the contests print them.
constexpr int kKmDecimals = 2;
constexpr int kDegreeDecimals = 5;

// Indexed directly by role in ScoreJson and ScoreText, which loop over 0 to SCOREPATH_ROUTE_POINTS
// - 1; RoleName checks the range first.
const char* const kRoleNames[SCOREPATH_ROUTE_POINTS] = {"start", "tp1", "tp2", "tp3", "finish"};

std::string Km(double km) {
  return Number(km, kKmDecimals);
}

// A free flight has no closing or penalty distance: ScoreJson writes null for both, and ScoreText
// leaves out the closing line.
bool IsFree(const ScorepathResult& r) {
  return r.type == SCOREPATH_FREE_FLIGHT;
}

// Falls back to "?" when Scorepath's name lookup returns null, so the string built from it never
// starts from a null pointer.
std::string TypeName(const FlightScore& s) {
  const char* name = ScoreTypeName_TVSP(s.rules, s.result.type);
  return name ? name : "?";
}

// The store's points from take-off to landing: the first segment's take-off
// to the last segment's landing that Trackvault's flight span finds.
bool TrimToFlight(std::vector<FlightPoint>* points, std::string* error) {
  // Segments are numbered from 1 on track 0 of the store, and a segment without a flight span is
  // skipped. For example, spans (10, 200) in segment 1 and (350, 900) in segment 3 keep points 10
  // to 900, including the stop between them.
  int32_t first = -1, last = -1;
  for (int32_t s = 1; s <= GetTrackSegmentCount_TVTK(0); ++s) {
    FlightSpan span{};
    if (!FlightSpanOf(0, s, &span)) continue;
    if (first < 0) first = span.takeoff;
    last = span.landing;
  }
  // Fails when no segment had a span, when the spans end before they start, or when the landing
  // lies past the points that were read.
  if (first < 0 || last < first || static_cast<size_t>(last) >= points->size()) {
    *error = "no flight found to trim to";
    return false;
  }
  // The tail is erased first so that `first` still indexes the same point; erasing the head first
  // would shift `last`.
  points->erase(points->begin() + last + 1, points->end());
  points->erase(points->begin(), points->begin() + first);
  return true;
}

}  // namespace

// Only the two rule sets listed here are recognised, by an exact match with Scorepath's own name
// for each.
int32_t RulesByName(const std::string& name) {
  for (int32_t rules : {SCOREPATH_XCONTEST, SCOREPATH_FFVL}) {
    if (name == ScoreRulesName_TVSP(rules)) return rules;
  }
  return -1;
}

bool ScorePoints(const std::vector<FlightPoint>& points, const ScoreOptions& options,
                 FlightScore* score, std::string* error) {
  std::vector<ScorepathFix> fixes;
  fixes.reserve(points.size());
  // Every point becomes a fix, and an invalid one is flagged 0 rather than left out.
  for (const FlightPoint& p : points) fixes.push_back({p.time, p.lat, p.lon, p.valid ? 1 : 0, 0});
  const ScorepathOptions how{options.rules, options.geodesic ? SCOREPATH_GEODESIC : SCOREPATH_FCC,
                             options.timeLimit};
  // Set before scoring, so the rules asked for are recorded even when scoring fails.
  score->rules = options.rules;
  const int32_t done =
      ScoreFlight_TVSP(fixes.data(), static_cast<int32_t>(fixes.size()), &how, &score->result);
  if (done == SCOREPATH_OK) return true;
  *error = ScoreErrorText_TVSP(done);
  // Adds how many fixes counted out of those given, for example " (3 of 120 count)".
  if (done == SCOREPATH_TOO_FEW_FIXES) {
    *error += " (" + std::to_string(score->result.fixes_counted) + " of " +
              std::to_string(points.size()) + " count)";
  }
  return false;
}

bool ScoreFlightFile(const std::string& path, const ScoreOptions& options, FlightScore* score,
                     std::string* error) {
  score->file = path;
  std::vector<FlightPoint> points;
  // Track 0, segment 0: the whole first track.
  if (!ReadFlight(path, 0, 0, &points, error)) return false;
  // TrimToFlight queries the store's track 0, so it must run after ReadFlight has loaded the file.
  if (options.trim && !TrimToFlight(&points, error)) {
    *error = "cannot trim '" + path + "': " + *error;
    return false;
  }
  if (!ScorePoints(points, options, score, error)) {
    *error = "cannot score '" + path + "': " + *error;
    return false;
  }
  return true;
}

std::string ScoreJson(const FlightScore& s) {
  const ScorepathResult& r = s.result;
  const bool free = IsFree(r);
  std::string out = "{\"file\": " + JsonString(s.file) +
                    ", \"rules\": " + JsonString(ScoreRulesName_TVSP(s.rules)) +
                    ", \"type\": " + JsonString(TypeName(s)) + ", \"score\": " + Km(r.score) +
                    ", \"distance_km\": " + Km(r.distance_km) +
                    ", \"multiplier\": " + Number(r.multiplier, 1) +
                    ", \"closing_km\": " + (free ? "null" : Km(r.closing_km)) +
                    ", \"penalty_km\": " + (free ? "null" : Km(r.penalty_km)) +
                    ", \"optimal\": " + (r.optimal ? "true" : "false");
  // The bound is given only when the time limit stopped the search before the route was proven
  // best.
  if (!r.optimal) out += ", \"upper_bound\": " + Km(r.upper_bound);
  out += ", \"points\": [";
  for (int32_t role = 0; role < SCOREPATH_ROUTE_POINTS; ++role) {
    const ScorepathPoint& p = r.points[role];
    // Only the first point of the array goes without a leading ", ".
    out += std::string(role ? ", " : "") + "{\"role\": \"" + kRoleNames[role] +
           "\", \"fix\": " + std::to_string(p.fix) + ", \"time\": " + JsonUtc(p.time) +
           ", \"lat\": " + Number(p.latitude, kDegreeDecimals) +
           ", \"lon\": " + Number(p.longitude, kDegreeDecimals) + "}";
  }
  return out + "]}";
}

std::string ScoreText(const FlightScore& s) {
  const ScorepathResult& r = s.result;
  const bool free = IsFree(r);
  std::string out = s.file + " (" + ScoreRulesName_TVSP(s.rules) + ")\n";
  out += "  type        " + TypeName(s) + "\n";
  out += "  score       " + Km(r.score) + " points" +
         (r.optimal
              ? ""
              : " (time limit: not proven best; no route scores over " + Km(r.upper_bound) + ")") +
         "\n";
  out += "  distance    " + Km(r.distance_km) + " km x " + Number(r.multiplier, 1) + "\n";
  if (!free) {
    out += "  closing     " + Km(r.closing_km) + " km, penalty " + Km(r.penalty_km) + " km\n";
  }
  out += "  route       fix      time (UTC)           latitude   longitude  leg\n";
  for (int32_t role = 0; role < SCOREPATH_ROUTE_POINTS; ++role) {
    const ScorepathPoint& p = r.points[role];
    std::string line = "  " + std::string(kRoleNames[role]);
    // Pads the role to 14 columns and right-aligns the fix to 7, to sit under the heading line
    // above.
    line.resize(14, ' ');
    std::string fix = std::to_string(p.fix);
    fix.insert(0, fix.size() < 7 ? 7 - fix.size() : 0, ' ');
    line += fix + "  " + UtcText(p.time) + "  " + Number(p.latitude, kDegreeDecimals) + "  " +
            Number(p.longitude, kDegreeDecimals);
    // A free flight shows a leg on every point before the finish; other types show one on tp1 to
    // tp3 only.
    const bool hasLeg =
        free ? role < SCOREPATH_FINISH : (role >= SCOREPATH_TP1 && role <= SCOREPATH_TP3);
    if (hasLeg) line += "  " + Km(p.leg_km) + " km";
    out += line + "\n";
  }
  return out;
}

// Any role outside the route's points gives "?".
const char* RoleName(int32_t role) {
  return role >= 0 && role < SCOREPATH_ROUTE_POINTS ? kRoleNames[role] : "?";
}

std::string ScoreCaption(const FlightScore& s) {
  return TypeName(s) + " " + Km(s.result.score) + " (" + ScoreRulesName_TVSP(s.rules) + ")";
}

}  // namespace tavrel
