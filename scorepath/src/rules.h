// The two contests' rules: which types they score, with what multiplier,
// what closing distance each allows and what it costs. Every length here is
// a whole number of hundredths of a km (a rounded leg), every score too.
#ifndef SCOREPATH_RULES_H
#define SCOREPATH_RULES_H

#include <cstdint>

#include "scorepath/scorepath.h"

namespace scorepath {

struct TypeRule {
  int32_t type;      // SCOREPATH_FREE_TRIANGLE ...
  const char* name;  // the rules' own name
  double multiplier;
  bool fai;               // every leg at least 28 % of the distance
  double closingShare;    // the closing allowed, as a share of the distance
  double closingFloorKm;  // ... but never less than this
  double freeClosingKm;   // a closing up to this costs nothing; beyond it, all of it
};

struct Rules {
  const char* name;  // "xcontest", "ffvl"
  const char* freeName;
  // Triangles, the best multiplier first.
  const TypeRule* triangles;
  int32_t triangleCount;
};

// The rules by number, null for unknown rules.
const Rules* RulesOf(int32_t rules);

// What a triangle scores.
struct TriangleScore {
  int64_t score = -1;  // hundredths; -1: no type of the rules takes it
  int32_t type = -1;
  double multiplier = 0.0;
  int64_t penalty = 0;  // hundredths of a km
};

// The distance of rounded legs, summed in doubles in flight order as the
// contests sum them.
double DistanceKm(const int64_t* legs, int32_t count);

// Scores a triangle of rounded legs (flight order) and rounded closing
// distance by the best type that takes it.
TriangleScore ScoreTriangle(const Rules& rules, const int64_t legs[3], int64_t closing);

// The most any triangle whose legs are at most `upperLegs` and at least
// `lowerLegs` and whose closing is at least `closing` can score, hundredths.
int64_t TriangleUpperBound(const Rules& rules, const int64_t upperLegs[3],
                           const int64_t lowerLegs[3], int64_t closing);

// What a free flight of rounded legs scores, hundredths.
int64_t ScoreFree(const int64_t legs[4]);

}  // namespace scorepath

#endif
