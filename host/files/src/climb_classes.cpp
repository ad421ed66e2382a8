#include "host/files/climb_classes.h"

#include <limits>

namespace tavrel {

const ClimbClass kClimbClasses[kClimbClassCount] = {
    {-3.0, "sink over 3 m/s", "ffb03000", "#0030b0"},
    {-1.0, "sink 1 to 3 m/s", "ffffa050", "#50a0ff"},
    {0.0, "sink under 1 m/s", "ff78c878", "#78c878"},
    {1.0, "climb under 1 m/s", "ff00e6ff", "#ffe600"},
    {3.0, "climb 1 to 3 m/s", "ff008cff", "#ff8c00"},
    {std::numeric_limits<double>::infinity(), "climb 3 m/s or more", "ff0000e6", "#e60000"},
};

size_t ClimbClassOf(double metresPerSecond) {
  size_t k = 0;
  while (k + 1 < kClimbClassCount && !(metresPerSecond < kClimbClasses[k].below)) ++k;
  return k;
}

std::vector<double> VerticalSpeeds(const std::vector<FlightPoint>& s) {
  constexpr int32_t kHalf = kClimbWindowSeconds / 2;
  std::vector<double> speeds(s.size(), 0.0);
  // The window [first, last] moves forward with the sample; times that go
  // back only shorten it.
  size_t first = 0, last = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (first > i || s[first].segment != s[i].segment) first = i;
    while (first < i && s[i].time - s[first].time > kHalf) ++first;
    if (last < i) last = i;
    while (last + 1 < s.size() && s[last + 1].segment == s[i].segment &&
           s[last + 1].time - s[i].time <= kHalf) {
      ++last;
    }
    // Sparse logging leaves a sample alone in its window: its neighbours in
    // the segment then give the speed, so no sample goes without one.
    if (first == i && i > 0 && s[i - 1].segment == s[i].segment) first = i - 1;
    if (last == i && i + 1 < s.size() && s[i + 1].segment == s[i].segment) last = i + 1;
    const int32_t seconds = s[last].time - s[first].time;
    if (seconds > 0) speeds[i] = (s[last].alt - s[first].alt) / seconds;
  }
  return speeds;
}

std::vector<ClimbRun> ClimbRuns(const std::vector<FlightPoint>& p, bool byClimb) {
  std::vector<size_t> classes(p.size(), 0);
  if (byClimb) {
    const std::vector<double> speeds = VerticalSpeeds(p);
    for (size_t i = 0; i < p.size(); ++i) classes[i] = ClimbClassOf(speeds[i]);
  }
  std::vector<ClimbRun> runs;
  for (size_t i = 0; i < p.size(); ++i) {
    if (i > 0 && p[i].segment == p[i - 1].segment) {
      runs.back().last = i;
      if (classes[i] == runs.back().climbClass) continue;
    }
    runs.push_back({i, i, classes[i]});
  }
  return runs;
}

}  // namespace tavrel
