// The whole sweep of generated flights: every noise, logging interval, wind
// and sense of turning of the three-thermal course, and six seeds of the
// ring of thermals in four winds at three intervals. It prints the worst
// error found per noise and interval.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../ground_truth.h"

namespace {

using ground_truth::Case;
using ground_truth::Worst;

TEST(PilotGroundTruthSweep, FindsWhatWasFlownWithNoiseAtEveryInterval) {
  const double kNoises[] = {0.0, 1.5, 3.0};
  const int kIntervals[] = {1, 2, 5};
  // Speed, bearing it blows from, course right of that bearing: across the
  // wind, straight into it (a glide over the ground at 2 m/s) and down it.
  const double kWinds[][3] = {{0.0, 0.0, 90.0},   {5.0, 270.0, 90.0}, {8.0, 45.0, 90.0},
                              {8.0, 200.0, 90.0}, {8.0, 160.0, 0.0},  {8.0, 300.0, 180.0}};
  std::string table = "noise  every  worst climb rate  glide ratio  wind      direction\n";
  for (double noise : kNoises) {
    for (int interval : kIntervals) {
      Worst worst;
      for (const auto& wind : kWinds) {
        for (int turn : {1, -1}) {
          ground_truth::CheckCase(Case{noise, interval, wind[0], wind[1], wind[2], turn}, &worst);
        }
      }
      char line[128];
      std::snprintf(line, sizeof line,
                    "%3.1f m  %d s    %.3f m/s         %4.1f %%       %.2f m/s  %.1f\n", noise,
                    interval, worst.rate, 100.0 * worst.ratio, worst.wind, worst.direction);
      table += line;
    }
  }
  std::fputs(table.c_str(), stdout);
}

TEST(PilotGroundTruthSweep, FindsWhatWasFlownAmongTheRingOfThermals) {
  const int kIntervals[] = {1, 2, 5};
  const double kWinds[][2] = {{8.0, 160.0}, {8.0, 300.0}, {5.0, 270.0}, {3.0, 90.0}};
  Worst worst;
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    for (const auto& wind : kWinds) {
      for (int interval : kIntervals)
        ground_truth::CheckRing(seed, wind[0], wind[1], interval, &worst);
    }
  }
  std::printf("worst climb rate %.3f m/s, glide ratio %.1f %%, wind %.2f m/s, direction %.1f\n",
              worst.rate, 100.0 * worst.ratio, worst.wind, worst.direction);
}

}  // namespace
