// Both analyses of tavrel analyse time the flight: its points must have
// times. A point read from a file without one holds the store's zero time.
#include "host/analysis/analyse_report.h"
#include "host/files/store_time.h"

namespace tavrel {

bool PointsHaveTimes(const AnalysisReport& report, std::string* error) {
  for (const FlightPoint& p : report.points) {
    if (p.time != kNoTime) continue;
    *error = "track " + std::to_string(report.track) + " of '" + report.file +
             "' has points without a time to analyse";
    return false;
  }
  return true;
}

}  // namespace tavrel
