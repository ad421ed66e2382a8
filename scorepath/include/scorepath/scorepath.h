/* Scorepath: the optimal cross-country score of a flight under the XContest
 * and FFVL rules: the best free distance over up to three turnpoints or the
 * best triangle, its turnpoints among the logged fixes, found exactly by
 * branch and bound.
 *
 * The exports are reentrant: they keep no state between calls, so hosts may
 * score several flights at once from several threads. */
#ifndef SCOREPATH_SCOREPATH_H
#define SCOREPATH_SCOREPATH_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SCOREPATH_API __attribute__((visibility("default")))

/* The rules a flight is scored by. */
enum { SCOREPATH_XCONTEST = 0, SCOREPATH_FFVL = 1 };

/* The distance between two fixes: the FCC ellipsoid series (the contests'
 * usual one), or the exact WGS84 geodesic. */
enum { SCOREPATH_FCC = 0, SCOREPATH_GEODESIC = 1 };

/* The scored types. FFVL has the first three: its "distance over 3 points",
 * flat triangle and FAI triangle; XContest has all five. */
enum {
  SCOREPATH_FREE_FLIGHT = 0,
  SCOREPATH_FREE_TRIANGLE = 1,
  SCOREPATH_FAI_TRIANGLE = 2,
  SCOREPATH_CLOSED_FREE_TRIANGLE = 3,
  SCOREPATH_CLOSED_FAI_TRIANGLE = 4
};

/* The roles of the five points of a scored route, in flight order. For a
 * triangle the start and the finish are the closing pair. */
enum {
  SCOREPATH_START = 0,
  SCOREPATH_TP1 = 1,
  SCOREPATH_TP2 = 2,
  SCOREPATH_TP3 = 3,
  SCOREPATH_FINISH = 4
};
#define SCOREPATH_ROUTE_POINTS 5

/* Results of ScoreFlight_TVSP. */
enum {
  SCOREPATH_OK = 1,
  SCOREPATH_BAD_ARGUMENT =
      -1, /* a null pointer, unknown rules or distance, a negative count or time limit */
  SCOREPATH_BAD_FIX = -2,       /* a valid fix without a finite position on the globe */
  SCOREPATH_TOO_FEW_FIXES = -3, /* fewer than SCOREPATH_MIN_FIXES fixes count */
  SCOREPATH_NO_MEMORY = -4,
  SCOREPATH_FAILED = -5 /* any other failure inside the library */
};

/* The fewest fixes that count (valid, with distinct times) a flight is scored from. */
#define SCOREPATH_MIN_FIXES 5

/* One logged fix. Only fixes with `valid` not 0 count (an IGC fix marked
 * `A`); a fix with the same time as the counted fix before it is dropped. */
typedef struct ScorepathFix {
  int64_t time;     /* UTC seconds */
  double latitude;  /* degrees, north positive, -90 to 90 */
  double longitude; /* degrees, east positive, -180 to 180 */
  int32_t valid;
  int32_t reserved; /* 0 */
} ScorepathFix;

typedef struct ScorepathOptions {
  int32_t rules;     /* SCOREPATH_XCONTEST or SCOREPATH_FFVL */
  int32_t distance;  /* SCOREPATH_FCC or SCOREPATH_GEODESIC */
  double time_limit; /* seconds; 0 searches until the optimum is proven */
} ScorepathOptions;

/* One point of the scored route. */
typedef struct ScorepathPoint {
  int32_t fix;   /* index among the fixes that count */
  int32_t input; /* index in the caller's array */
  int64_t time;  /* UTC seconds */
  double latitude, longitude;
  /* km, rounded to 0.01: the leg from this point to the next point of the
   * route (a triangle's third turnpoint leads back to its first); 0 for the
   * finish, and for the start of a triangle. */
  double leg_km;
} ScorepathPoint;

typedef struct ScorepathResult {
  int32_t type;    /* SCOREPATH_FREE_FLIGHT ... */
  int32_t optimal; /* 1: no route scores more; 0: the time limit ended the search */
  double score;    /* points, rounded to 0.01 */
  /* No route scores more than this; the score itself when optimal. */
  double upper_bound;
  double distance_km; /* the sum of the rounded legs */
  double multiplier;
  double closing_km; /* triangles: the closing distance; -1 for free flight */
  double penalty_km; /* triangles: what the closing costs; -1 for free flight */
  int32_t fixes_counted;
  int32_t reserved;
  ScorepathPoint points[SCOREPATH_ROUTE_POINTS]; /* by role */
} ScorepathResult;

/* Scores `count` fixes in log order by `options` (fixes may be null when
 * count is 0). Returns SCOREPATH_OK and
 * fills *result, or a negative result above and leaves *result with only
 * fixes_counted set (when result is not null). */
SCOREPATH_API int32_t ScoreFlight_TVSP(const ScorepathFix* fixes, int32_t count,
                                       const ScorepathOptions* options, ScorepathResult* result);

/* The rules' own name of a type ("FAI Triangle"), null for a type the rules
 * do not have. The text is static. */
SCOREPATH_API const char* ScoreTypeName_TVSP(int32_t rules, int32_t type);

/* The name of the rules ("xcontest", "ffvl"), null for unknown rules. */
SCOREPATH_API const char* ScoreRulesName_TVSP(int32_t rules);

/* One line saying what a negative result of ScoreFlight_TVSP means; static. */
SCOREPATH_API const char* ScoreErrorText_TVSP(int32_t code);

#ifdef __cplusplus
}
#endif

#endif
