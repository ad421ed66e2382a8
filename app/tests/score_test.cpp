// tavrel score, map --score and convert --score as a user runs them: the
// route in JSON read back by jq, one line a flight in the order given, the
// failures said in one line, the route drawn and written for other programs.
#include <gtest/gtest.h>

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
using tavrel::test::WellFormed;

// Pipes the JSON through printf '%s' into jq -r. ShellQuoted keeps the JSON and the filter one
// shell word each, whatever quotes they hold, and printf does not interpret backslashes or percent
// signs. The result is jq's output with its newline, so the callers compare against text ending in
// "\n".
std::string Jq(const std::string& json, const std::string& filter) {
  return Shell("printf '%s' " + ShellQuoted(json) + " | " + TAVREL_JQ + " -r " +
               ShellQuoted(filter))
      .out;
}

// Repeated for both rule sets that --rules accepts.
TEST(TavrelScoreTest, GivesTheRouteAsJsonThatTellsItsScore) {
  for (const char* rules : {"xcontest", "ffvl"}) {
    const RunResult r = Tavrel("score --json --rules " + std::string(rules) + " " + kSample);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Jq(r.out, ".rules"), std::string(rules) + "\n");
    // The route has exactly five points, in this order of roles.
    EXPECT_EQ(Jq(r.out, "[.points[].role] | join(\",\")"), "start,tp1,tp2,tp3,finish\n");
    EXPECT_EQ(Jq(r.out, ".optimal"), "true\n");
    // The score is (distance - penalty) x multiplier, to the hundredth.
    EXPECT_EQ(Jq(r.out,
                 "((.distance_km - (.penalty_km // 0)) * .multiplier * 100 | round) == "
                 "(.score * 100 | round)"),
              "true\n");
    // The points' fix indices, taken in role order, must already be sorted, so the route never
    // goes back in time.
    EXPECT_EQ(Jq(r.out, "[.points[].fix] | . == sort"), "true\n") << r.out;
  }
}

// The missing file in the middle makes the run exit 1, while both copies of the sample are still
// scored.
TEST(TavrelScoreTest, ScoresManyFlightsAsOneLineEachInOrder) {
  tv::test::TempDir dir;
  const std::string missing = dir.file("no-such-flight.igc");
  // Even with -j 2, the lines must come in the order the files were given.
  const RunResult r = Tavrel("score --json -j 2 " + kSample + " " + missing + " " + kSample);
  EXPECT_EQ(r.status, 1);
  const std::vector<std::string> lines = Lines(r.out);
  // At least three lines are needed before indexing them. Further lines are allowed.
  ASSERT_GE(lines.size(), 3u) << r.out;
  EXPECT_EQ(Jq(lines[0], ".file"), kSample + "\n");
  // jq prints "null" for an absent field, so any error text passes.
  EXPECT_NE(Jq(lines[1], ".error"), "null\n");
  // Both lines come from the same sample, so their scores must match exactly.
  EXPECT_EQ(Jq(lines[2], ".score"), Jq(lines[0], ".score"));
}

TEST(TavrelScoreTest, SaysInOneLineWhatItCannotScore) {
  tv::test::TempDir dir;
  // Of the six B records, one has validity V and two share the second 10:00:03.
  const std::string few = dir.write("four-fixes.igc",
                                    "HFDTE120726\r\n"
                                    "B1000004700000N01100000EA0100001000\r\n"
                                    "B1000014701000N01100000EA0100001000\r\n"
                                    "B1000024702000N01100000EV0100001000\r\n"
                                    "B1000034703000N01100000EA0100001000\r\n"
                                    "B1000034704000N01100000EA0100001000\r\n"
                                    "B1000044705000N01100000EA0100001000\r\n");
  struct Case {
    std::string args, says;
  };
  // Each case must exit 1 with a single "tavrel: " line holding the given text. The convert case
  // needs a .kml output when --score is given.
  const Case cases[] = {
      {"score " + few, "too few fixes"},
      {"score --rules fai " + kSample, "--rules wants xcontest or ffvl"},
      {"score --time-limit 0 " + kSample, "--time-limit wants"},
      {"score " + kSample + " " + kSample, "give one flight file"},
      {"convert " + kSample + " " + dir.file("x.gpx") + " --score ffvl", "write a .kml file"},
  };
  for (const Case& c : cases) {
    const RunResult r = Tavrel(c.args);
    EXPECT_TRUE(FailedWithOneLine(r, c.says)) << c.args;
  }
}

TEST(TavrelScoreTest, DrawsAndWritesTheScoredRoute) {
  tv::test::TempDir dir;
  // Here the map run is only checked for its exit status. Its picture is not examined.
  const RunResult map = Tavrel("map --track " + kSample +
                               " --score xcontest --size 400x300 --out " + dir.file("s.png"));
  EXPECT_EQ(map.status, 0) << map.out;
  const std::string kml = dir.file("scored.kml");
  const RunResult convert = Tavrel("convert " + kSample + " " + kml + " --score ffvl");
  ASSERT_EQ(convert.status, 0) << convert.out;
  EXPECT_TRUE(WellFormed(kml));
  // The route type from score comes with jq's trailing newline, which is dropped before grep.
  const std::string type = Jq(Tavrel("score --json --rules ffvl " + kSample).out, ".type");
  // The route's folder is named by its type and score, and holds its five points.
  const RunResult folder = Shell(
      "xmllint --xpath 'count(//*[local-name()=\"Folder\"]/*[local-name()"
      "=\"Placemark\"]/*[local-name()=\"Point\"])' " +
      kml);
  // Only the first two characters are compared, so "5\n" means a count of exactly five.
  EXPECT_EQ(folder.out.substr(0, 2), "5\n");
  // grep -c prints "0" when no line holds the type, so any other output means the type is in the
  // KML.
  EXPECT_NE(Shell("grep -c " + ShellQuoted(type.substr(0, type.size() - 1)) + " " + kml).out,
            "0\n");
}

}  // namespace

namespace {

// The peer's optimal scores of the shared flights (igc-xc-score 1.8.0,
// untrimmed), which the exact search must give too; 01lz1hq1 is the flight
// whose 165 km leg tips its rounding on the FCC series' K1 term.
TEST(TavrelScoreTest, GivesThePeersOptimumOnTheSharedFlights) {
  struct Case {
    const char* file;
    const char* rules;
    const char* score;
    const char* type;
  };
  const Case cases[] = {
      {"igc/01lz1hq1.igc", "xcontest", "706.4", "Closed Free Triangle"},
      {"igc/01lz1hq1.igc", "ffvl", "605.52", "Triangle plat"},
      {"igc/2016-11-08-xcs-aaa-02.igc", "xcontest", "445.22", "Closed FAI Triangle"},
      {"igc/654G6NG1.IGC", "ffvl", "1073.84", "Triangle FAI"},
      {"igc/dup-fixes.igc", "xcontest", "103.96", "Closed Free Triangle"},
      {"igc/example.igc", "xcontest", "341.12", "Free Flight"},
      {"igc/lunch-break.igc", "ffvl", "75.37", "Distance 3 points"},
      {"igc/opentri-xcontest-428.31.igc", "xcontest", "428.6", "FAI Triangle"},
      {"igc/out-and-return-record.igc", "ffvl", "367.12", "Triangle plat"},
      {"igc/record_de_france.igc", "xcontest", "422.02", "Free Flight"},
  };
  tv::test::DataFiles data;
  // The score and type are compared as text, so the printed rounding, such as "706.4", must match
  // too.
  for (const Case& c : cases) {
    const std::string file = data.Find(c.file);
    // A data file that cannot be found only skips its own case, and the files that are present are
    // still checked.
    if (file.empty()) continue;
    const RunResult r =
        Tavrel("score --json --rules " + std::string(c.rules) + " " + ShellQuoted(file));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Jq(r.out, ".score"), std::string(c.score) + "\n") << c.file << " " << c.rules;
    EXPECT_EQ(Jq(r.out, ".type"), std::string(c.type) + "\n") << c.file << " " << c.rules;
    EXPECT_EQ(Jq(r.out, ".optimal"), "true\n") << c.file;
  }
  // The missing files are reported here, after every present file has been checked.
  TV_SKIP_IF_ANY_MISSING(data);
}

}  // namespace
