// GPX files checked against gpsbabel, an independent reader and writer of
// GPS formats, on the sample flight and the shared flight logs: gpsbabel
// reads our GPX of an IGC file as the first track of its own GPX of the
// same file (its second track holds the GNSS heights), and our reader reads
// gpsbabel's GPX as gpsbabel wrote it.
#include <gtest/gtest.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tavrel_run.h"
#include "tv/testsupport.h"

namespace {

using tavrel::test::kSample;
using tavrel::test::Tavrel;
using tv::test::ReadFile;
using tv::test::TempDir;

bool HaveGpsbabel() {
  return std::system("gpsbabel -V >/dev/null 2>&1") == 0;
}

bool Gpsbabel(const std::string& format, const std::string& in, const std::string& out) {
  const std::string command =
      "gpsbabel -i " + format + " -f '" + in + "' -o gpx -F '" + out + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// A track point as either program writes it: latitude and longitude with
// nine decimals, height with three ("" without one), time as written.
struct Point {
  std::string lat, lon, ele, time;
  bool operator==(const Point&) const = default;
};

std::string Attribute(const std::string& tag, const char* name) {
  const size_t at = tag.find(std::string(" ") + name + "=\"");
  if (at == std::string::npos) return "";
  const size_t from = at + std::string(name).size() + 3;
  return tag.substr(from, tag.find('"', from) - from);
}

std::string Element(const std::string& body, const std::string& name) {
  const size_t at = body.find("<" + name + ">");
  if (at == std::string::npos) return "";
  const size_t from = at + name.size() + 2;
  return body.substr(from, body.find('<', from) - from);
}

std::string Decimals(const std::string& number, int decimals) {
  if (number.empty()) return "";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, std::atof(number.c_str()));
  return text;
}

// The points of the first trk of a GPX file as gpsbabel or tavrel write it.
std::vector<Point> FirstTrack(const std::string& path) {
  const std::string text = ReadFile(path);
  const size_t first = text.find("<trk>");
  const size_t end = first == std::string::npos ? first : text.find("</trk>", first);
  std::vector<Point> points;
  for (size_t at = text.find("<trkpt ", first); at < end; at = text.find("<trkpt ", at + 1)) {
    const size_t close = text.find("</trkpt>", at);
    const std::string tag = text.substr(at, text.find('>', at) - at);
    const std::string body = text.substr(at, close - at);
    points.push_back({Decimals(Attribute(tag, "lat"), 9), Decimals(Attribute(tag, "lon"), 9),
                      Decimals(Element(body, "ele"), 3), Element(body, "time")});
  }
  return points;
}

int64_t UnixTime(const std::string& text) {
  struct tm fields {};
  if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d", &fields.tm_year, &fields.tm_mon,
                  &fields.tm_mday, &fields.tm_hour, &fields.tm_min, &fields.tm_sec) != 6) {
    return 0;
  }
  fields.tm_year -= 1900;
  fields.tm_mon -= 1;
  return timegm(&fields);
}

// Where the two programs read an IGC file differently, and the GPX files
// carry that difference: gpsbabel writes no height for a fix whose pressure
// altitude is 0, where the store takes the GNSS altitude; and after the
// time of day steps back, gpsbabel moves on to the next day while the store
// stays on the day of the date line.
bool ReadsIgcDifferently(const Point& ours, const Point& theirs, bool timeSteppedBack) {
  const bool samePlace = ours.lat == theirs.lat && ours.lon == theirs.lon;
  if (samePlace && ours.time == theirs.time && theirs.ele.empty()) return true;
  const int64_t days = UnixTime(theirs.time) - UnixTime(ours.time);
  return samePlace && ours.ele == theirs.ele && timeSteppedBack && days != 0 && days % 86400 == 0;
}

// Compares a file's points with those of the reference; on a difference
// names the first point that differs.
void ExpectSamePoints(const std::vector<Point>& got, const std::vector<Point>& expected,
                      bool allowIgcDifferences, const char* what) {
  SCOPED_TRACE(what);
  ASSERT_EQ(got.size(), expected.size());
  bool steppedBack = false;
  for (size_t i = 0; i < got.size(); ++i) {
    steppedBack = steppedBack || (i > 0 && got[i].time < got[i - 1].time);
    if (got[i] == expected[i]) continue;
    if (allowIgcDifferences && ReadsIgcDifferently(got[i], expected[i], steppedBack)) continue;
    FAIL() << "point " << i << ": " << got[i].lat << " " << got[i].lon << " " << got[i].ele << " "
           << got[i].time << ", expected " << expected[i].lat << " " << expected[i].lon << " "
           << expected[i].ele << " " << expected[i].time;
  }
}

TEST(TavrelGpxGpsbabel, BothProgramsReadEachOthersGpxOfEveryFlight) {
  if (!HaveGpsbabel()) GTEST_SKIP() << "gpsbabel is not installed (scripts/deps.sh installs it)";
  std::vector<std::string> flights = tv::test::SharedDataFiles("igc", ".igc");
  if (flights.empty()) std::printf("shared flight logs absent: the sample flight alone\n");
  flights.insert(flights.begin(), kSample);
  TempDir dir;
  for (const std::string& flight : flights) {
    SCOPED_TRACE(flight);
    const std::string ours = dir.file("ours.gpx"), theirs = dir.file("theirs.gpx");
    const std::string oursThroughGpsbabel = dir.file("ours-gpsbabel.gpx");
    const std::string theirsThroughOurs = dir.file("theirs-tavrel.gpx");
    std::filesystem::remove(theirs);
    ASSERT_EQ(Tavrel("convert " + flight + " " + ours).status, 0);
    const std::vector<Point> store = FirstTrack(ours);
    ASSERT_FALSE(store.empty());
    // gpsbabel reads our file as we wrote it.
    ASSERT_TRUE(Gpsbabel("gpx", ours, oursThroughGpsbabel));
    ExpectSamePoints(FirstTrack(oursThroughGpsbabel), store, false, "gpsbabel reading our GPX");
    // gpsbabel takes no IGC file without an A record (the shared
    // flight_with_middle_landing.igc): then there is nothing to compare.
    if (!Gpsbabel("igc", flight, theirs)) continue;
    ExpectSamePoints(FirstTrack(oursThroughGpsbabel), FirstTrack(theirs), true,
                     "gpsbabel reading our GPX against its own GPX of the flight");
    // Our reader reads gpsbabel's file as gpsbabel wrote it (a point without
    // a height at 0 m).
    ASSERT_EQ(Tavrel("convert " + theirs + " " + theirsThroughOurs).status, 0);
    std::vector<Point> written = FirstTrack(theirs);
    for (Point& p : written) p.ele = p.ele.empty() ? "0.000" : p.ele;
    ExpectSamePoints(FirstTrack(theirsThroughOurs), written, false, "our reader of gpsbabel's GPX");
  }
}

}  // namespace
