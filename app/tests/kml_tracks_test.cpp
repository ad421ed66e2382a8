// tavrel convert to KML with --timed (a gx:Track with a time per point, for
// Google Earth's replay) and --colour climb (the track in the colours of its
// vertical speed, with a legend): well-formed, a when for every gx:coord,
// and the store's times.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tavrel_run.h"
#include "tv/testsupport.h"

namespace {

using tavrel::test::FailedWithOneLine;
using tavrel::test::kSample;
using tavrel::test::RunResult;
using tavrel::test::Tavrel;
using tavrel::test::WellFormed;
using tv::test::ReadFile;
using tv::test::TempDir;

// The texts of every <tag> element in text[from, to), in order.
std::vector<std::string> Texts(const std::string& text, const std::string& tag, size_t from = 0,
                               size_t to = std::string::npos) {
  std::vector<std::string> found;
  const std::string open = "<" + tag + ">";
  for (size_t at = text.find(open, from); at < to; at = text.find(open, at + 1)) {
    const size_t start = at + open.size();
    found.push_back(text.substr(start, text.find('<', start) - start));
  }
  return found;
}

// "lon lat alt" of each track point of a GPX file the program wrote.
std::vector<std::string> GpxCoords(const std::string& gpx) {
  std::vector<std::string> coords;
  for (size_t at = gpx.find("<trkpt "); at != std::string::npos; at = gpx.find("<trkpt ", at + 1)) {
    const size_t lat = gpx.find("lat=\"", at) + 5, lon = gpx.find("lon=\"", at) + 5;
    const size_t ele = gpx.find("<ele>", at) + 5;
    coords.push_back(gpx.substr(lon, gpx.find('"', lon) - lon) + " " +
                     gpx.substr(lat, gpx.find('"', lat) - lat) + " " +
                     gpx.substr(ele, gpx.find('<', ele) - ele));
  }
  return coords;
}

TEST(TavrelKmlTracks, SampleFlightReplaysWithTheStoresTimes) {
  TempDir dir;
  const std::string kml = dir.file("flight.kml"), gpx = dir.file("flight.gpx");
  const RunResult r = Tavrel("convert " + kSample + " " + kml + " --timed");
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_EQ(Tavrel("convert " + kSample + " " + gpx).status, 0);
  EXPECT_TRUE(WellFormed(kml));
  const std::string text = ReadFile(kml), points = ReadFile(gpx);
  EXPECT_NE(text.find("xmlns:gx=\"http://www.google.com/kml/ext/2.2\""), std::string::npos);
  const std::vector<std::string> whens = Texts(text, "when"), coords = Texts(text, "gx:coord");
  ASSERT_EQ(whens.size(), 5201u);
  ASSERT_EQ(coords.size(), 5201u);
  // The GPX of the same flight holds the store's points (checked against
  // gpsbabel); the sample is logged every second from 10:30:00.
  EXPECT_EQ(whens, Texts(points, "time"));
  EXPECT_EQ(coords, GpxCoords(points));
  EXPECT_EQ(whens.front(), "2026-07-14T10:30:00Z");
  EXPECT_EQ(whens.back(), "2026-07-14T11:56:40Z");
}

// Two segments replay as two gx:Tracks of one gx:MultiTrack, written by hand.
TEST(TavrelKmlTracks, SegmentsBecomeTheTracksOfAMultiTrack) {
  TempDir dir;
  const std::string in = dir.write(
      "in.gpx",
      "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><name>A &amp; B</name>\n"
      "<trkseg><trkpt lat=\"46.5\" lon=\"7.25\"><ele>1000</ele><time>2026-07-14T10:00:00Z</time>"
      "</trkpt><trkpt lat=\"46.51\" lon=\"7.26\"><ele>1001.5</ele>"
      "<time>2026-07-14T10:00:01Z</time></trkpt></trkseg>\n"
      "<trkseg><trkpt lat=\"-0.5\" lon=\"-179.5\"><ele>-3</ele><time>2026-07-14T23:59:59Z</time>"
      "</trkpt></trkseg></trk></gpx>\n");
  const std::string kml = dir.file("out.kml");
  ASSERT_EQ(Tavrel("convert " + in + " " + kml + " --timed").status, 0);
  EXPECT_EQ(ReadFile(kml),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<kml xmlns=\"http://www.opengis.net/kml/2.2\" "
            "xmlns:gx=\"http://www.google.com/kml/ext/2.2\">\n"
            "<Document>\n<name>out.kml</name>\n"
            "<Style id=\"track\"><LineStyle><color>ff00ffff</color><width>2</width></LineStyle>"
            "</Style>\n"
            "<Placemark>\n<name>A &amp; B</name>\n<styleUrl>#track</styleUrl>\n"
            "<gx:MultiTrack><gx:interpolate>0</gx:interpolate>\n"
            "<gx:Track><altitudeMode>absolute</altitudeMode>\n"
            "<when>2026-07-14T10:00:00Z</when>\n<when>2026-07-14T10:00:01Z</when>\n"
            "<gx:coord>7.250000000 46.500000000 1000</gx:coord>\n"
            "<gx:coord>7.260000000 46.510000000 1001.5</gx:coord>\n</gx:Track>\n"
            "<gx:Track><altitudeMode>absolute</altitudeMode>\n"
            "<when>2026-07-14T23:59:59Z</when>\n"
            "<gx:coord>-179.500000000 -0.500000000 -3</gx:coord>\n</gx:Track>\n"
            "</gx:MultiTrack>\n</Placemark>\n</Document>\n</kml>\n");
}

// One piece of a coloured track: its climb class and its times.
struct Piece {
  std::string style;
  std::vector<std::string> whens;
};

std::vector<Piece> Pieces(const std::string& text) {
  std::vector<Piece> pieces;
  for (size_t at = text.find("<Placemark>"); at != std::string::npos;
       at = text.find("<Placemark>", at + 1)) {
    const size_t end = text.find("</Placemark>", at);
    const std::vector<std::string> styles = Texts(text, "styleUrl", at, end);
    const std::vector<std::string> whens = Texts(text, "when", at, end);
    EXPECT_EQ(whens.size(), Texts(text, "gx:coord", at, end).size());
    pieces.push_back({styles.empty() ? "" : styles[0], whens});
  }
  std::sort(pieces.begin(), pieces.end(),
            [](const Piece& a, const Piece& b) { return a.whens.front() < b.whens.front(); });
  return pieces;
}

// A climb at 2 m/s for a minute, then a sink at 4 m/s: the pieces, put in
// time order, start in the climb's colour, end in the sink's, join end to
// start, and together hold every point once with its time.
TEST(TavrelKmlTracks, ColouredByClimbInPiecesThatJoin) {
  std::string gpx = "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg>\n";
  std::vector<std::string> times;
  for (int s = 0; s <= 120; ++s) {
    const int height = s <= 60 ? 1000 + 2 * s : 1120 - 4 * (s - 60);
    char time[32];
    std::snprintf(time, sizeof time, "2026-07-14T12:%02d:%02dZ", s / 60, s % 60);
    times.push_back(time);
    gpx += "<trkpt lat=\"46.5\" lon=\"" + std::to_string(7 + s * 0.001) + "\"><ele>" +
           std::to_string(height) + "</ele><time>" + time + "</time></trkpt>\n";
  }
  TempDir dir;
  const std::string in = dir.write("in.gpx", gpx + "</trkseg></trk></gpx>\n");
  const std::string kml = dir.file("out.kml");
  ASSERT_EQ(Tavrel("convert " + in + " " + kml + " --timed --colour climb").status, 0);
  EXPECT_TRUE(WellFormed(kml));
  const std::string text = ReadFile(kml);
  const std::vector<Piece> pieces = Pieces(text);
  ASSERT_GE(pieces.size(), 2u);
  EXPECT_EQ(pieces.front().style, "#climb4");  // climb 1 to 3 m/s
  EXPECT_EQ(pieces.back().style, "#climb0");   // sink over 3 m/s
  std::vector<std::string> joined = pieces.front().whens;
  for (size_t i = 1; i < pieces.size(); ++i) {
    EXPECT_EQ(pieces[i].whens.front(), pieces[i - 1].whens.back()) << i;
    joined.insert(joined.end(), pieces[i].whens.begin() + 1, pieces[i].whens.end());
  }
  EXPECT_EQ(joined, times);
  // The legend: a row per class in the description, and a folder per class.
  const std::vector<std::string> names = {"sink over 3 m/s",  "sink 1 to 3 m/s",
                                          "sink under 1 m/s", "climb under 1 m/s",
                                          "climb 1 to 3 m/s", "climb 3 m/s or more"};
  const std::vector<std::string> folders = Texts(text, "name");
  for (const std::string& name : names) {
    EXPECT_NE(text.find("<td>" + name + "</td>"), std::string::npos) << name;
    EXPECT_NE(std::find(folders.begin(), folders.end(), name), folders.end()) << name;
  }
  // Without --timed the same pieces are LineStrings.
  ASSERT_EQ(Tavrel("convert " + in + " " + kml + " --colour climb").status, 0);
  const std::string lines = ReadFile(kml);
  EXPECT_TRUE(WellFormed(kml));
  EXPECT_EQ(Texts(lines, "when").size(), 0u);
  EXPECT_EQ(Texts(lines, "coordinates").size(), pieces.size());
}

TEST(TavrelKmlTracks, OptionsThatDoNotFitFailInOneLineWithoutOutput) {
  TempDir dir;
  const std::string timeless = dir.write(
      "timeless.gpx",
      "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg><trkpt lat=\"1\" lon=\"2\"/>"
      "</trkseg></trk></gpx>");
  const std::string out = dir.file("out.kml");
  const struct {
    std::string args, message;
  } cases[] = {
      {kSample + " " + out + " --colour sink", "--colour takes climb"},
      {kSample + " " + dir.file("out.gpx") + " --timed",
       "--timed, --colour and --score write a .kml file"},
      {kSample + " " + out + " --timed --waypoints",
       "--timed, --colour and --score draw tracks only"},
      {timeless + " " + out + " --timed", "track 0 has points without a time to replay"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_TRUE(FailedWithOneLine(Tavrel("convert " + c.args), c.message));
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

}  // namespace
