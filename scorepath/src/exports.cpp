// The exported functions, each inside the export guard: the fixes are
// checked and made ready, the search runs, and its route is handed out.
#include <new>

#include "optimizer.h"
#include "rounding.h"
#include "rules.h"
#include "scorepath/scorepath.h"
#include "track.h"
#include "tv/export_guard.h"

namespace {

using scorepath::FromHundredths;

void HandOut(const ScorepathFix* fixes, const scorepath::Track& track,
             const scorepath::Outcome& outcome, ScorepathResult* result) {
  const scorepath::Route& route = outcome.best;
  const bool free = route.type == SCOREPATH_FREE_FLIGHT;
  const int32_t legCount = free ? 4 : 3;
  result->type = route.type;
  result->optimal = outcome.optimal ? 1 : 0;
  result->score = FromHundredths(route.score);
  result->upper_bound = FromHundredths(outcome.upperBound);
  // The legs are summed and rounded to hundredths again, so the distance matches the route's own
  // rounding.
  result->distance_km =
      FromHundredths(scorepath::Hundredths(scorepath::DistanceKm(route.legs, legCount)));
  result->multiplier = route.multiplier;
  result->closing_km = free ? -1.0 : FromHundredths(route.closing);
  result->penalty_km = free ? -1.0 : FromHundredths(route.penalty);
  for (int32_t role = 0; role < SCOREPATH_ROUTE_POINTS; ++role) {
    ScorepathPoint& point = result->points[role];
    const int32_t fix = route.points[role];
    // track.input maps a prepared fix to its index in the caller's fixes.
    const int32_t input = track.input[static_cast<size_t>(fix)];
    point.fix = fix;
    point.input = input;
    point.time = fixes[input].time;
    point.latitude = fixes[input].latitude;
    point.longitude = fixes[input].longitude;
    // Free flight: leg r leaves point r; a triangle's legs leave its turnpoints.
    const int32_t leg = free ? role : role - 1;
    // Roles outside the legs get 0: for a triangle, role 0 gives leg -1 and role 4 gives leg 3;
    // for a free flight, role 4 gives leg 4.
    point.leg_km = (leg >= 0 && leg < legCount) ? FromHundredths(route.legs[leg]) : 0.0;
  }
}

int32_t Score(const ScorepathFix* fixes, int32_t count, const ScorepathOptions* options,
              ScorepathResult* result) {
  if (result == nullptr) return SCOREPATH_BAD_ARGUMENT;
  *result = ScorepathResult{};
  // A null options gives no rules, and the short-circuit below then never reads options->distance.
  const scorepath::Rules* rules = options ? scorepath::RulesOf(options->rules) : nullptr;
  if ((fixes == nullptr && count != 0) || count < 0 || rules == nullptr ||
      (options->distance != SCOREPATH_FCC && options->distance != SCOREPATH_GEODESIC) ||
      !(options->time_limit >= 0.0)) {
    return SCOREPATH_BAD_ARGUMENT;
  }
  scorepath::Track track;
  const int32_t prepared = scorepath::PrepareTrack(fixes, count, &track);
  // Set even when preparation fails, so the caller sees how many fixes were counted.
  result->fixes_counted = track.size();
  if (prepared != SCOREPATH_OK) return prepared;
  HandOut(fixes, track, scorepath::Optimize(track, *rules, options->distance, options->time_limit),
          result);
  return SCOREPATH_OK;
}

}  // namespace

extern "C" {

int32_t ScoreFlight_TVSP(const ScorepathFix* fixes, int32_t count, const ScorepathOptions* options,
                         ScorepathResult* result) {
  return tv::Guarded(SCOREPATH_FAILED, [&] {
    try {
      return Score(fixes, count, options, result);
    } catch (const std::bad_alloc&) {
      return static_cast<int32_t>(SCOREPATH_NO_MEMORY);
    }
  });
}

const char* ScoreTypeName_TVSP(int32_t rules, int32_t type) {
  return tv::Guarded(static_cast<const char*>(nullptr), [&]() -> const char* {
    const scorepath::Rules* of = scorepath::RulesOf(rules);
    if (of == nullptr) return nullptr;
    if (type == SCOREPATH_FREE_FLIGHT) return of->freeName;
    // Triangle types are looked up by a linear scan; an unknown type yields nullptr.
    for (int32_t t = 0; t < of->triangleCount; ++t) {
      if (of->triangles[t].type == type) return of->triangles[t].name;
    }
    return nullptr;
  });
}

const char* ScoreRulesName_TVSP(int32_t rules) {
  return tv::Guarded(static_cast<const char*>(nullptr), [&]() -> const char* {
    const scorepath::Rules* of = scorepath::RulesOf(rules);
    return of ? of->name : nullptr;
  });
}

const char* ScoreErrorText_TVSP(int32_t code) {
  return tv::Guarded(static_cast<const char*>(nullptr), [&]() -> const char* {
    // Every text is a string literal, so the returned pointer stays valid for the caller.
    switch (code) {
      case SCOREPATH_OK:
        return "scored";
      case SCOREPATH_BAD_ARGUMENT:
        return "bad arguments: no fixes, result or options, unknown rules or distance, or a "
               "negative count or time limit";
      case SCOREPATH_BAD_FIX:
        return "a valid fix has no position on the globe (latitude -90 to 90, longitude -180 "
               "to 180)";
      case SCOREPATH_TOO_FEW_FIXES:
        return "too few fixes: a flight is scored from at least 5 valid fixes with distinct "
               "times";
      case SCOREPATH_NO_MEMORY:
        return "out of memory";
      case SCOREPATH_FAILED:
        return "the scoring failed";
      default:
        return "unknown result";
    }
  });
}

}  // extern "C"
