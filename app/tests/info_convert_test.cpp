// tavrel info and tavrel convert as a user runs them: the sample flight
// through the native file and back, info's JSON values against its text, and
// one-line failures for bad input.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tavrel_run.h"
#include "tv/testsupport.h"

namespace {

using tavrel::test::FailedWithOneLine;
using tavrel::test::kSample;
using tavrel::test::Lines;
using tavrel::test::RunResult;
using tavrel::test::Shell;
using tavrel::test::ShellQuoted;
using tavrel::test::Tavrel;

// The tests also run in zones far from UTC; were the zone's data missing,
// the zone would fall back to UTC and those runs would prove nothing.
TEST(TavrelZone, TheNamedZoneIsInForce) {
  // TZ is read before tzset, which loads the zone named by TZ into the global timezone; when TZ is
  // unset or UTC there is nothing to check.
  const char* zone = std::getenv("TZ");
  // tzset must run first, or timezone may still hold the value from before TZ was read.
  tzset();
  if (zone != nullptr && std::string(zone) != "UTC") {
    // timezone holds the zone's offset west of UTC in seconds, so any zone other than UTC whose
    // data loaded gives a non-zero value here.
    EXPECT_NE(timezone, 0) << zone;
  }
}

// Converts the sample to the native file, then to IGC, and checks that info on each output matches
// info on the original.
TEST(TavrelInfoConvert, SampleFlightThroughTheNativeFileAndBack) {
  tv::test::TempDir dir;
  const std::string tvk = dir.file("flight.tvk"), igc = dir.file("again.igc");
  // The sample has 5201 points from 10:30:00 to 11:56:40, which is 5200 s, printed as 1:26:40.
  const std::string summary =
      "tracks: 1\ntrack 0 \"IGC TRACK\": 5201 points, 1 segments\n"
      "  time      2026-07-14 10:30:00 to 2026-07-14 11:56:40 UTC, 1:26:40\n";
  const RunResult info = Tavrel("info " + kSample);
  ASSERT_EQ(info.status, 0) << info.out;
  EXPECT_NE(info.out.find(summary), std::string::npos) << info.out;
  ASSERT_EQ(Tavrel("convert " + kSample + " " + tvk).status, 0);
  ASSERT_EQ(Tavrel("convert " + tvk + " " + igc).status, 0);
  // The first line of info names the file, which differs for each output, so the comparison starts
  // after the first newline.
  for (const std::string& f : {tvk, igc}) {
    const RunResult again = Tavrel("info " + f);
    ASSERT_EQ(again.status, 0) << again.out;
    // Same points, times and distance as the original.
    EXPECT_EQ(again.out.substr(again.out.find('\n') + 1), info.out.substr(info.out.find('\n') + 1));
  }
}

// Each case pairs a command with a fragment that the single line it prints must contain.
TEST(TavrelInfoConvert, BadInputGivesOneLineAndFailure) {
  tv::test::TempDir dir;
  // Creates a directory where a track file is expected, then returns its path for use as a file
  // argument.
  const auto folder = [&dir](const std::string& name) {
    std::filesystem::create_directory(dir.file(name));
    return dir.file(name);
  };
  // Makes a named pipe with mode 0644 so the commands meet a path that exists but is not a regular
  // file; the EXPECT catches a failed mkfifo that would make the case test something else.
  const auto fifo = [&dir](const std::string& name) {
    EXPECT_EQ(::mkfifo(dir.file(name).c_str(), 0644), 0);
    return dir.file(name);
  };
  const struct {
    std::string args, message;
  } cases[] = {
      {"info " + dir.file("missing.igc"), "no such file"},
      {"info " + folder("folder.igc"), "cannot open '" + dir.file("folder.igc") + "': a folder"},
      {"convert " + kSample + " " + folder("out.igc"),
       "cannot write '" + dir.file("out.igc") + "': a folder"},
      {"convert " + kSample + " " + fifo("out.gpx"),
       "cannot write '" + dir.file("out.gpx") + "': not a regular file"},
      {"convert " + kSample + " " + fifo("out.tvk"),
       "cannot write '" + dir.file("out.tvk") + "': not a regular file"},
      {"convert " + kSample + " " + dir.file("none/out.igc"),
       "cannot write '" + dir.file("none/out.igc") + "': no such file or directory"},
      {"info " + dir.write("empty.tvk", ""), "the file is empty"},
      {"info " + dir.write("bad.tvk", "TAVREX and more bytes"), "not a valid native track file"},
      {"info " + dir.write("bad.igc", "nothing here\r\n"), "not a valid IGC file"},
      {"info " + dir.write("x.doc", "x"), "not a track file this program reads"},
      {"convert " + kSample + " " + dir.file("out.doc"), "not a track file this program writes"},
      {"convert " + kSample + " " + dir.file("w.igc") + " --waypoints",
       "this format carries no waypoints"},
      {"convert " + kSample + " " + dir.file("w.pot") + " --waypoints --routes",
       "exclude each other"},
      {"info " + fifo("pipe.igc"),
       "cannot open '" + dir.file("pipe.igc") + "': not a regular file"},
      {"analyse " + kSample + " --json -j", "-j wants a value"},
      {"analyse " + kSample + " --png ''", "--png wants a value, not an empty one"},
      {"analyse " + dir.write("mine.igc", "x") + " --png " + dir.file("mine.igc"),
       "is the flight file itself"},
      {"analyse " + kSample + " --svg " + dir.file("a.x") + " --png " + dir.file("a.x"),
       "--svg and --png name one file"},
      {"info", "usage: tavrel info FILE"},
      {"info --json", "usage: tavrel info FILE [--json]"},
  };
  // SCOPED_TRACE names the failing command, since every case runs through this one assertion.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_TRUE(FailedWithOneLine(Tavrel(c.args), c.message));
  }
}

// Two tracks, the first of two segments with a stop between them, and two
// waypoints whose names need escaping in JSON.
const char kTwoTracks[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="by hand" xmlns="http://www.topografix.com/GPX/1/1">
  <wpt lat="46.5" lon="7.25"><ele>1200.5</ele><name>Caf&#233; "A"</name></wpt>
  <wpt lat="-33.875" lon="-70.125"><ele>-3</ele><name>back\slash</name></wpt>
  <trk><name>Morning</name>
    <trkseg>
      <trkpt lat="46.5" lon="7.25"><ele>1000</ele><time>2026-07-14T10:00:00Z</time></trkpt>
      <trkpt lat="46.5" lon="7.25"><ele>1000</ele><time>2026-07-14T10:00:10Z</time></trkpt>
      <trkpt lat="46.501" lon="7.25"><ele>1010</ele><time>2026-07-14T10:00:20Z</time></trkpt>
      <trkpt lat="46.502" lon="7.25"><ele>1020</ele><time>2026-07-14T10:00:30Z</time></trkpt>
    </trkseg>
    <trkseg>
      <trkpt lat="46.6" lon="7.3"><ele>900</ele><time>2026-07-14T11:00:00Z</time></trkpt>
      <trkpt lat="46.61" lon="7.3"><ele>910</ele><time>2026-07-14T11:01:00Z</time></trkpt>
    </trkseg>
  </trk>
  <trk><name>Evening</name><trkseg>
    <trkpt lat="-0.5" lon="-179.5"><ele>-3</ele><time>2026-07-14T23:59:59Z</time></trkpt>
  </trkseg></trk>
</gpx>
)";

// A field of jq's @tsv with its escapes undone.
std::string TsvField(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    // A backslash that ends the field has nothing after it to escape and is kept as it is.
    if (field[i] != '\\' || i + 1 == field.size()) {
      out += field[i];
      continue;
    }
    // The pre-increment consumes the escaped character, so the loop resumes after the pair.
    const char c = field[++i];
    out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
  }
  return out;
}

// The text that tavrel info prints, made from the values of its JSON as jq
// reads them.
std::string TextFromJson(const std::string& tsv) {
  // Turns an ISO time such as 2026-07-14T10:00:00Z into 2026-07-14 10:00:00 by putting a space in
  // place of the T at index 10 and keeping the first 19 characters.
  const auto clock = [](std::string iso) {
    iso[10] = ' ';
    return iso.substr(0, 19);
  };
  // Seconds as H:MM:SS: 5200 gives 5200/3600 = 1, 5200/60%60 = 26 and 5200%60 = 40, so 1:26:40.
  const auto duration = [](const std::string& s) {
    const long v = std::stol(s);
    char b[32];
    std::snprintf(b, sizeof b, "%ld:%02ld:%02ld", v / 3600, v / 60 % 60, v % 60);
    return std::string(b);
  };
  std::string out;
  char b[256];
  for (const std::string& line : Lines(tsv)) {
    std::vector<std::string> f;
    std::istringstream in(line);
    // Splits the row on tabs and unescapes each field; field order follows the arrays in
    // kInfoFacts.
    for (std::string field; std::getline(in, field, '\t');) f.push_back(TsvField(field));
    // f[0] is the kind of fact, which picks the text layout; rows of any other kind add nothing.
    if (f[0] == "file" || f[0] == "tracks" || f[0] == "waypoints") {
      out += f[0] + ": " + f[1] + "\n";
    } else if (f[0] == "track") {
      out += "track " + f[1] + " \"" + f[2] + "\": " + f[3] + " points, " + f[4] + " segments\n";
      out += "  time      " + clock(f[5]) + " to " + clock(f[6]) + " UTC, " + duration(f[7]) + "\n";
      // The JSON gives metres and the text gives kilometres to three places, so 2500 becomes 2.500
      // km.
      std::snprintf(b, sizeof b, "  distance  %.3f km along the track\n", std::stod(f[8]) / 1000);
      out += b;
    } else if (f[0] == "segment") {
      out += "  segment " + f[1] + ": take-off " + clock(f[2]) + " (point " + f[3] + "), landing " +
             clock(f[4]) + " (point " + f[5] + "), airtime " + duration(f[6]) + "\n";
    } else if (f[0] == "wpt") {
      // The widths line up with info's own waypoint table: name left-aligned in 22, latitude 11.6,
      // longitude 12.6, altitude 7.1.
      std::snprintf(b, sizeof b, "  %-22s %11.6f %12.6f %7.1f m\n", f[1].c_str(), std::stod(f[2]),
                    std::stod(f[3]), std::stod(f[4]));
      out += b;
    } else if (f[0] == "extent") {
      std::snprintf(b, sizeof b,
                    "extent: west %.6f, north %.6f, east %.6f, south %.6f; altitude %.1f to "
                    "%.1f m\n",
                    std::stod(f[1]), std::stod(f[2]), std::stod(f[3]), std::stod(f[4]),
                    std::stod(f[5]), std::stod(f[6]));
      out += b;
    }
  }
  return out;
}

// jq's reading of info's JSON, one fact a line with tab-separated values.
const char kInfoFacts[] =
    R"(["file", .file], ["tracks", (.tracks | length)],
       (.tracks[] | ["track", .track, .name, .points, (.segments | length), .start, .end,
                     .elapsed_s, .distance_m],
        (.segments[] | ["segment", .segment, .takeoff.time, .takeoff.point, .landing.time,
                        .landing.point, .airtime_s])),
       ["waypoints", (.waypoints | length)],
       (.waypoints[] | ["wpt", .id, .lat, .lon, .alt_m]),
       (.extent | ["extent", .west, .north, .east, .south, .alt_min_m, .alt_max_m])
       | @tsv)";

// Rebuilds info's text from the JSON values through jq and requires it to match the printed text
// exactly, so both outputs must carry the same values with the same rounding.
TEST(TavrelInfoJsonTest, SameValuesAsTheText) {
  tv::test::TempDir dir;
  // The hand-written GPX adds several tracks and segments, a stop between segments, and waypoint
  // names with a quote, an accent and a backslash, none of which the sample has.
  const std::string kFiles[] = {kSample, dir.write("two.gpx", kTwoTracks)};
  for (const std::string& file : kFiles) {
    SCOPED_TRACE(file);
    const RunResult text = Tavrel("info " + file);
    ASSERT_EQ(text.status, 0) << text.out;
    const RunResult json = Tavrel("info --json " + file);
    ASSERT_EQ(json.status, 0) << json.out;
    // The JSON must be a single line.
    ASSERT_EQ(Lines(json.out).size(), 1u) << json.out;
    // Pipes info's JSON through the jq named by TAVREL_JQ; -r prints the @tsv rows raw, and the
    // filter is quoted for the shell.
    const RunResult facts = Shell(std::string(TAVREL_EXE) + " info --json " + file + " | " +
                                  TAVREL_JQ + " -r " + ShellQuoted(kInfoFacts));
    ASSERT_EQ(facts.status, 0) << facts.out;
    EXPECT_EQ(TextFromJson(facts.out), text.out);
  }
}

// GPX points may come without times: info says so instead of reading the
// store's zero time as a date, and gives no take-off, landing or airtime.
TEST(TavrelInfoJsonTest, PointsWithoutTimesHaveNone) {
  tv::test::TempDir dir;
  const std::string file = dir.write("untimed.gpx", R"(<?xml version="1.0"?>
<gpx version="1.1" creator="by hand" xmlns="http://www.topografix.com/GPX/1/1"><trk><trkseg>
<trkpt lat="46.5" lon="7.25"><ele>1000</ele></trkpt>
<trkpt lat="46.51" lon="7.25"><ele>990</ele></trkpt>
</trkseg></trk></gpx>
)");
  const RunResult text = Tavrel("info " + file);
  ASSERT_EQ(text.status, 0) << text.out;
  // With no times, info prints this in place of a time range, and the segment line below in place
  // of take-off and landing.
  EXPECT_NE(text.out.find("  time      none: the points carry no times\n"), std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("  segment 1: no times\n"), std::string::npos) << text.out;
  // A year read from the store's zero time must not leak into the text.
  EXPECT_EQ(text.out.find("1989"), std::string::npos) << text.out;
  const RunResult json = Tavrel("info --json " + file);
  ASSERT_EQ(json.status, 0) << json.out;
  // The two points lie 0.01° of latitude apart, about 1.1 km, so distance is still given and its
  // value starts with 1, while every time-based value is null.
  for (const char* part : {"\"start\": null, \"end\": null, \"elapsed_s\": null, \"distance_m\": 1",
                           "\"takeoff\": null, \"landing\": null, \"airtime_s\": null"}) {
    EXPECT_NE(json.out.find(part), std::string::npos) << part << "\n" << json.out;
  }
}

}  // namespace
