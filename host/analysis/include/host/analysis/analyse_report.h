// The analysis of one flight as tavrel reports it: the pilot's reading of
// the samples, or (exact) the results of Soarscope's own analysis of them
// read back through its exports.
#ifndef TAVREL_ANALYSE_REPORT_H
#define TAVREL_ANALYSE_REPORT_H

#include <cstdint>
#include <string>
#include <vector>

#include "host/files/trackfiles.h"

namespace tavrel {

struct ClimbRow {
  int32_t start, end;  // sample indices
  double gain;         // metres
  double rate;         // m/s
  bool wind_known;     // false when the climb gave no wind
  double wind_speed;   // m/s
  double wind_from;    // degrees
};

struct GlideRow {
  int32_t start, end;  // sample indices
  double distance;     // metres
  double speed;        // km/h
  double ratio;        // glide ratio
};

struct AnalysisReport {
  std::string file;
  int32_t track = 0;
  int32_t segment = 0;  // 0: the whole track
  std::vector<FlightPoint> points;
  // The points the totals run from and to (sample indices): the first and
  // the last, unless the analysis left a spike at either end out.
  int32_t first = 0, last = 0;
  int32_t flight_time = 0;      // seconds
  double total_distance = 0.0;  // metres
  double average_speed = 0.0;   // km/h
  bool wind_known = true;       // false when the flight gave no wind
  double wind_speed = 0.0;      // m/s
  double wind_from = 0.0;       // degrees
  int32_t cw_circles = 0, ccw_circles = 0;
  std::vector<ClimbRow> climbs;
  std::vector<GlideRow> glides;
};

// False with a one-line reason in *error when a point of the report has no
// time: neither analysis can time the flight.
bool PointsHaveTimes(const AnalysisReport& report, std::string* error);

// Fills the report from the pilot's reading of its points.
void AnalyseAsPilot(AnalysisReport* report);

}  // namespace tavrel

#endif
