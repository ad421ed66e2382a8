// The hardest of the generated flights, each on its own: the most GPS noise,
// the sparsest and the densest logging, a glide straight into and straight
// down a strong wind, both senses of turning, and rings of thermals in a
// strong wind. The whole sweep runs under the label "sweep".
#include "ground_truth.h"

#include <gtest/gtest.h>

namespace {

using ground_truth::Case;
using ground_truth::Worst;

TEST(PilotGroundTruthTest, FindsWhatWasFlownInTheHardestCourses) {
  const Case kCases[] = {
      // noise m, every s, wind m/s, from, course right of it, turn
      {3.0, 5, 8.0, 160.0, 0.0, 1},   {3.0, 5, 8.0, 160.0, 0.0, -1},
      {3.0, 5, 8.0, 300.0, 180.0, 1}, {3.0, 5, 8.0, 300.0, 180.0, -1},
      {3.0, 1, 8.0, 45.0, 90.0, -1},  {0.0, 5, 0.0, 0.0, 90.0, 1},
  };
  Worst worst;
  for (const Case& c : kCases) ground_truth::CheckCase(c, &worst);
}

TEST(PilotGroundTruthTest, FindsWhatWasFlownAmongTheRingOfThermalsInAStrongWind) {
  struct Ring {
    uint32_t seed;
    double speed, from;  // m/s, degrees
    int interval;        // s
  };
  const Ring kRings[] = {{2, 8.0, 160.0, 5}, {3, 8.0, 300.0, 1}, {5, 8.0, 300.0, 5}};
  Worst worst;
  for (const Ring& r : kRings) ground_truth::CheckRing(r.seed, r.speed, r.from, r.interval, &worst);
}

}  // namespace
