// The contests' types and how a route of rounded legs scores under them.
#include "rules.h"

#include <algorithm>

#include "rounding.h"

namespace scorepath {

namespace {

// A triangle is FAI when each of its rounded legs is at least this share of
// its distance, compared in doubles: a 28.00 km leg of a 100.00 km triangle
// is not FAI, as 0.28 * 100 is 28.000000000000004.
constexpr double kFaiShare = 0.28;
constexpr double kNone = 0.0;

// XContest: the whole closing distance is the penalty of every triangle.
constexpr double kWholeClosing = 0.0;
constexpr TypeRule kXContestTriangles[] = {
    {SCOREPATH_CLOSED_FAI_TRIANGLE, "Closed FAI Triangle", 1.6, true, 0.05, kNone, kWholeClosing},
    {SCOREPATH_CLOSED_FREE_TRIANGLE, "Closed Free Triangle", 1.4, false, 0.05, kNone,
     kWholeClosing},
    {SCOREPATH_FAI_TRIANGLE, "FAI Triangle", 1.4, true, 0.2, kNone, kWholeClosing},
    {SCOREPATH_FREE_TRIANGLE, "Free Triangle", 1.2, false, 0.2, kNone, kWholeClosing},
};
// FFVL: a closing of up to 3 km is allowed whatever the triangle, and free.
constexpr double kFfvlFreeClosingKm = 3.0;
constexpr TypeRule kFfvlTriangles[] = {
    {SCOREPATH_FAI_TRIANGLE, "Triangle FAI", 1.4, true, 0.05, kFfvlFreeClosingKm,
     kFfvlFreeClosingKm},
    {SCOREPATH_FREE_TRIANGLE, "Triangle plat", 1.2, false, 0.05, kFfvlFreeClosingKm,
     kFfvlFreeClosingKm},
};

constexpr Rules kRules[] = {
    {"xcontest", "Free Flight", kXContestTriangles, 4},
    {"ffvl", "Distance 3 points", kFfvlTriangles, 2},
};

// The closing a type allows for a distance, hundredths.
int64_t ClosingLimit(const TypeRule& rule, double distance) {
  return Hundredths(std::max(rule.closingFloorKm, rule.closingShare * distance));
}

// The penalty of a closing, hundredths.
int64_t Penalty(const TypeRule& rule, int64_t closing) {
  return closing <= Hundredths(rule.freeClosingKm) && rule.freeClosingKm > 0.0 ? 0 : closing;
}

int64_t Scored(double distance, int64_t penalty, double multiplier) {
  return Hundredths(std::max(0.0, (distance - FromHundredths(penalty)) * multiplier));
}

bool Fai(const int64_t legs[3], double distance) {
  return std::all_of(legs, legs + 3,
                     [&](int64_t leg) { return FromHundredths(leg) >= kFaiShare * distance; });
}

}  // namespace

const Rules* RulesOf(int32_t rules) {
  return rules == SCOREPATH_XCONTEST || rules == SCOREPATH_FFVL ? &kRules[rules] : nullptr;
}

double DistanceKm(const int64_t* legs, int32_t count) {
  double sum = 0.0;
  for (int32_t i = 0; i < count; ++i) sum += FromHundredths(legs[i]);
  return sum;
}

TriangleScore ScoreTriangle(const Rules& rules, const int64_t legs[3], int64_t closing) {
  const double distance = DistanceKm(legs, 3);
  const bool fai = Fai(legs, distance);
  TriangleScore best;
  for (int32_t t = 0; t < rules.triangleCount; ++t) {
    const TypeRule& rule = rules.triangles[t];
    if ((rule.fai && !fai) || closing > ClosingLimit(rule, distance)) continue;
    const int64_t penalty = Penalty(rule, closing);
    const int64_t score = Scored(distance, penalty, rule.multiplier);
    if (score > best.score) best = {score, rule.type, rule.multiplier, penalty};
  }
  return best;
}

int64_t TriangleUpperBound(const Rules& rules, const int64_t upperLegs[3],
                           const int64_t lowerLegs[3], int64_t closing) {
  const double most = DistanceKm(upperLegs, 3);
  // FAI is out when some leg cannot reach 28 % of the least distance.
  const double least = DistanceKm(lowerLegs, 3);
  const bool faiPossible = std::all_of(upperLegs, upperLegs + 3, [&](int64_t leg) {
    return FromHundredths(leg) >= kFaiShare * least;
  });
  int64_t bound = -1;
  for (int32_t t = 0; t < rules.triangleCount; ++t) {
    const TypeRule& rule = rules.triangles[t];
    if ((rule.fai && !faiPossible) || closing > ClosingLimit(rule, most)) continue;
    bound = std::max(bound, Scored(most, Penalty(rule, closing), rule.multiplier));
  }
  return bound;
}

int64_t ScoreFree(const int64_t legs[4]) {
  return Hundredths(DistanceKm(legs, 4));
}

}  // namespace scorepath
