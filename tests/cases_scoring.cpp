// Every Scorepath export under a refused allocation: a refused allocation
// makes the scoring say it ran out of memory, or changes nothing.
#include <cmath>
#include <vector>

#include "export_cases.h"
#include "scorepath/scorepath.h"

namespace tv::test {
namespace {

// A closed triangle of about 30 km a side, a fix a minute, twice round.
const std::vector<ScorepathFix>& Triangle() {
  // Built once on first use; each scoring case calls Triangle() in its set-up so that building the
  // fixes never meets the refused allocation.
  static const std::vector<ScorepathFix> fixes = [] {
    std::vector<ScorepathFix> made;
    // The fourth corner repeats the first, closing the loop, so leg i runs from corners[i] to
    // corners[i + 1].
    const double corners[4][2] = {{47.15, 11.0}, {46.92, 11.2}, {46.92, 10.8}, {47.15, 11.0}};
    for (int lap = 0; lap < 2; ++lap) {
      for (int leg = 0; leg < 3; ++leg) {
        // Twenty steps per leg with f from 0 to 0.95, so a leg's end corner is the next leg's
        // first fix; 2 laps of 3 legs of 20 steps give 120 fixes.
        for (int step = 0; step < 20; ++step) {
          const double f = step / 20.0;
          // The time of a fix is its index times 60 seconds, so fix 119 lies at 7140 s.
          made.push_back({static_cast<int64_t>(made.size()) * 60,
                          corners[leg][0] + f * (corners[leg + 1][0] - corners[leg][0]),
                          corners[leg][1] + f * (corners[leg + 1][1] - corners[leg][1]), 1, 0});
        }
      }
    }
    return made;
  }();
  return fixes;
}

void Nothing() {}

// Only the scoring result has a failure value, SCOREPATH_NO_MEMORY; variant tells the two scoring
// cases apart, since both carry the same name.
ExportCase Scoring(int32_t rules, int32_t distance, const char* variant) {
  return {"ScoreFlight_TVSP",
          [] { Triangle(); },
          [rules, distance](Values& r) {
            const ScorepathOptions options{rules, distance, 0.0};
            ScorepathResult result{};
            r.add(ScoreFlight_TVSP(Triangle().data(), static_cast<int32_t>(Triangle().size()),
                                   &options, &result));
            r.add(result.score);
            r.add(result.type);
            // The fix index chosen as the SCOREPATH_TP2 point, which shows whether the scoring
            // searched the track.
            r.add(result.points[SCOREPATH_TP2].fix);
          },
          {SCOREPATH_NO_MEMORY},
          nullptr,
          nullptr,
          variant};
}

ExportCase StaticText(const char* name, const char* (*call)()) {
  // Only whether the text exists is recorded, with no failure value, so these calls must behave
  // the same under a refused allocation.
  return {name, Nothing, [call](Values& r) { r.add(call() != nullptr); }, {}};
}

}  // namespace

std::vector<ExportCase> ScoringCases() {
  return {
      Scoring(SCOREPATH_XCONTEST, SCOREPATH_FCC, ""),
      Scoring(SCOREPATH_FFVL, SCOREPATH_GEODESIC, "ffvl_geodesic"),
      StaticText("ScoreTypeName_TVSP",
                 [] { return ScoreTypeName_TVSP(SCOREPATH_XCONTEST, SCOREPATH_FAI_TRIANGLE); }),
      StaticText("ScoreRulesName_TVSP", [] { return ScoreRulesName_TVSP(SCOREPATH_FFVL); }),
      StaticText("ScoreErrorText_TVSP",
                 [] { return ScoreErrorText_TVSP(SCOREPATH_TOO_FEW_FIXES); }),
  };
}

}  // namespace tv::test
