// The cross-country score of a flight file: its fixes read through the one
// flight reader, scored by Scorepath's exports, and told as text or JSON.
#ifndef TAVREL_FLIGHT_SCORE_H
#define TAVREL_FLIGHT_SCORE_H

#include <cstdint>
#include <string>
#include <vector>

#include "host/files/flight_point.h"
#include "scorepath/scorepath.h"

namespace tavrel {

struct ScoreOptions {
  int32_t rules = SCOREPATH_XCONTEST;
  bool geodesic = false;   // the WGS84 geodesic instead of the FCC series
  bool trim = false;       // from take-off to landing only
  double timeLimit = 0.0;  // seconds; 0: until the optimum is proven
};

struct FlightScore {
  std::string file;
  int32_t rules = SCOREPATH_XCONTEST;
  ScorepathResult result{};
};

// The rules named on the command line ("xcontest", "ffvl"), -1 for others.
int32_t RulesByName(const std::string& name);

// Scores the points (in log order) of a flight; false with a one-line
// reason in *error.
bool ScorePoints(const std::vector<FlightPoint>& points, const ScoreOptions& options,
                 FlightScore* score, std::string* error);

// Reads the first track of the flight file at path and scores it; false
// with a one-line reason in *error. With trim, the points of the store's
// flight span are scored (from the first segment's take-off to the last
// one's landing).
bool ScoreFlightFile(const std::string& path, const ScoreOptions& options, FlightScore* score,
                     std::string* error);

// The score as one JSON object (no line end).
std::string ScoreJson(const FlightScore& score);
// The score as lines of text for a person.
std::string ScoreText(const FlightScore& score);
// The name of a route point's role: "start", "tp1", "tp2", "tp3", "finish".
const char* RoleName(int32_t role);

// "FAI Triangle 428.60 (xcontest)" and the like, for legends.
std::string ScoreCaption(const FlightScore& score);

}  // namespace tavrel

#endif
