// A small reader of the track points and waypoints of a GPX 1.0 file, enough
// for the reference files beside the log dumps: attributes lat and lon, and
// the <ele> and <time> elements inside each point.
#ifndef LOGGERLINK_TESTS_GPX_POINTS_H
#define LOGGERLINK_TESTS_GPX_POINTS_H

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tv/platform.h"

namespace tv::loggerlink::test {

struct GpxPoint {
  double latitude, longitude;  // degrees
  double elevation;            // metres
  int64_t time;                // Unix UTC seconds
};

// The text between `open` and `close` inside `s`, or "" when absent.
inline std::string_view Between(std::string_view s, std::string_view open, std::string_view close) {
  const size_t a = s.find(open);
  if (a == std::string_view::npos) return {};
  const size_t b = s.find(close, a + open.size());
  if (b == std::string_view::npos) return {};
  return s.substr(a + open.size(), b - a - open.size());
}

inline double Number(std::string_view text) {
  return std::strtod(std::string(text).c_str(), nullptr);
}

// Unix seconds of "YYYY-MM-DDTHH:MM:SSZ".
inline int64_t IsoTime(std::string_view t) {
  auto n = [&](size_t at, size_t len) { return std::atoi(std::string(t.substr(at, len)).c_str()); };
  return PlatformDaysFromCivil(n(0, 4), n(5, 2), n(8, 2)) * 86400 + n(11, 2) * 3600 +
         n(14, 2) * 60 + n(17, 2);
}

// Every element named `tag` ("trkpt" or "wpt") of the document, in order.
inline std::vector<GpxPoint> GpxPoints(std::string_view doc, const std::string& tag) {
  std::vector<GpxPoint> out;
  const std::string open = "<" + tag + " ", close = "</" + tag + ">";
  for (size_t at = doc.find(open); at != std::string_view::npos; at = doc.find(open, at + 1)) {
    const size_t end = doc.find(close, at);
    if (end == std::string_view::npos) break;
    const std::string_view item = doc.substr(at, end - at);
    out.push_back({Number(Between(item, "lat=\"", "\"")), Number(Between(item, "lon=\"", "\"")),
                   Number(Between(item, "<ele>", "</ele>")),
                   IsoTime(Between(item, "<time>", "</time>"))});
  }
  return out;
}

}  // namespace tv::loggerlink::test

#endif
