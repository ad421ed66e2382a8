// tavrel analyse --json over many flights as a user runs it: one JSON line a
// flight in the order given whatever the number of worker processes, flights
// that cannot be read (or whose worker dies) as error objects, file names of
// any bytes as valid JSON, and a closed output that ends the run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "flightgen/flightgen.h"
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

// A short generated flight (ten minutes at 1 s), different for each seed.
std::string ShortFlight(uint32_t seed) {
  flightgen::Params p;
  p.duration = 600;
  p.seed = seed;
  p.position_noise = 2.0;
  return flightgen::ToIgc(p, flightgen::Generate(p));
}

// The sample flight comes first so that with several workers the short
// flights after it end before it does; the output keeps the order given.
TEST(TavrelBatchTest, OneLineAFlightInOrderWithErrors) {
  tv::test::TempDir dir;
  const std::string d = dir.path().string();
  const struct {
    std::string file;   // as given on the command line
    std::string json;   // its "file" value as printed
    std::string error;  // part of its error, "" when it is analysed
  } kCases[] = {
      {kSample, "\"" + kSample + "\"", ""},
      {dir.write("short.igc", ShortFlight(2)), "\"" + d + "/short.igc\"", ""},
      {d + "/missing.igc", "\"" + d + "/missing.igc\"",
       "\"error\": \"cannot open '" + d + "/missing.igc': no such file\"}"},
      {dir.write("damaged.tvk", "TAVREL\x08"), "\"" + d + "/damaged.tvk\"",
       "not a valid native track file"},
      {dir.write("empty.igc", ""), "\"" + d + "/empty.igc\"", "the file is empty"},
      {dir.write("quote\"back\\slash.igc", ShortFlight(3)),
       "\"" + d + "/quote\\\"back\\\\slash.igc\"", ""},
      {dir.write("line\nend\ttab.igc", ShortFlight(4)), "\"" + d + "/line\\nend\\ttab.igc\"", ""},
      {dir.write("caf\xE9 latin-1.igc", ShortFlight(5)), "\"" + d + "/caf\\ufffd latin-1.igc\"",
       ""},
      {dir.write("caf\xC3\xA9.igc", ShortFlight(6)), "\"" + d + "/caf\xC3\xA9.igc\"", ""},
      {dir.write("nofix.igc", "AXXX\r\nHFDTE010120\r\nBshort\r\n"), "\"" + d + "/nofix.igc\"",
       "\"error\": \"cannot read '"},
  };
  std::string files, has_error;
  size_t failed = 0;
  for (const auto& c : kCases) {
    files += " " + ShellQuoted(c.file);
    has_error += c.error.empty() ? "false\n" : "true\n";
    failed += c.error.empty() ? 0 : 1;
  }
  const std::string summary = "tavrel: " + std::to_string(failed) + " of " +
                              std::to_string(std::size(kCases)) + " flights could not be analysed";
  std::string first;
  for (const char* jobs : {"", " -j 1", " -j 2", " -j3"}) {
    SCOPED_TRACE(jobs);
    const RunResult r = Tavrel("analyse --json" + std::string(jobs) + files);
    EXPECT_EQ(r.status, 1);
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), std::size(kCases) + 1) << r.out;
    for (size_t i = 0; i < std::size(kCases); ++i) {
      SCOPED_TRACE(kCases[i].file);
      EXPECT_EQ(lines[i].rfind("{\"file\": " + kCases[i].json + ", ", 0), 0u) << lines[i];
      const std::string part = kCases[i].error.empty() ? "\"points\": " : kCases[i].error;
      EXPECT_NE(lines[i].find(part), std::string::npos) << lines[i];
    }
    EXPECT_EQ(lines.back(), summary);
    if (first.empty()) first = r.out;
    EXPECT_EQ(r.out, first) << "differs from the run without -j";
    // Every line is one valid JSON object, its "error" where expected.
    const RunResult jq = Shell(std::string(TAVREL_EXE) + " analyse --json" + jobs + files +
                               " 2>/dev/null | " + TAVREL_JQ + " -c 'has(\"error\")'");
    EXPECT_EQ(jq.status, 0) << jq.out;
    EXPECT_EQ(jq.out, has_error);
  }
}

// The single-flight JSON holds everything on one line; every flight read
// gives status 0.
TEST(TavrelBatchTest, FlightsThatAllReadSucceed) {
  tv::test::TempDir dir;
  const std::string shortFlight = dir.write("short.igc", ShortFlight(7));
  for (const std::string& args : {kSample, kSample + " " + shortFlight + " -j 2"}) {
    SCOPED_TRACE(args);
    const RunResult r = Tavrel("analyse --json " + args);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Lines(r.out).size(), args == kSample ? 1u : 2u) << r.out;
    EXPECT_EQ(r.out.find("error"), std::string::npos) << r.out;
  }
}

// One flight that cannot be read: its error object, and its error as the
// message of the run.
TEST(TavrelBatchTest, OneFlightThatCannotBeRead) {
  tv::test::TempDir dir;
  const std::string missing = dir.file("missing.igc");
  const std::string error = "cannot open '" + missing + "': no such file";
  const RunResult r = Tavrel("analyse --json " + missing);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "{\"file\": \"" + missing + "\", \"error\": \"" + error +
                       "\"}\ntavrel: " + error + "\n");
}

// A worker killed in the middle of its flight (as the out-of-memory killer
// would) gives an error object for that flight; the others are analysed.
TEST(TavrelBatchTest, KilledWorkerGivesAnErrorObject) {
  tv::test::TempDir dir;
  const std::string a = dir.write("a.igc", ShortFlight(8)), b = dir.write("b.igc", ShortFlight(9));
  const RunResult r = Shell("TAVREL_TEST_KILL_JOB=1 " + std::string(TAVREL_EXE) +
                            " analyse --json -j 2 " + a + " " + b + " " + a);
  EXPECT_EQ(r.status, 1);
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 4u) << r.out;
  EXPECT_NE(lines[0].find("\"points\": 601"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1], "{\"file\": \"" + b + "\", \"error\": \"the analysis of '" + b +
                          "' stopped: its process was killed by signal 9 (Killed)\"}");
  EXPECT_NE(lines[2].find("\"points\": 601"), std::string::npos) << lines[2];
  EXPECT_EQ(lines[3], "tavrel: 1 of 3 flights could not be analysed");
}

// A reader that stops early ends the run at once, with or without SIGPIPE:
// ignored, the write fails and the run says so.
TEST(TavrelBatchTest, ClosedOutputEndsTheRun) {
  std::string flights;
  for (int i = 0; i < 40; ++i) flights += " " + kSample;
  const struct {
    const char* trap;
    const char* ending;
  } kCases[] = {
      {"", "status 141\n"},
      {"trap '' PIPE; ", "tavrel: cannot write the output\nstatus 1\n"},
  };
  for (const auto& c : kCases) {
    for (const char* jobs : {" -j 1", " -j 2"}) {
      SCOPED_TRACE(std::string(c.trap) + jobs);
      const RunResult r =
          Shell(std::string("(") + c.trap + "{ timeout 120 " + TAVREL_EXE + " analyse --json" +
                jobs + flights + "; echo \"status $?\" >&2; } | head -c 1 >/dev/null)");
      EXPECT_EQ(r.out, c.ending);
    }
  }
}

// Output that cannot be written (a full disk) is a failure, not a success.
TEST(TavrelBatchTest, FullOutputFails) {
  const std::string kCases[] = {
      "analyse " + kSample,
      "analyse --json " + kSample,
      "analyse --json -j 2 " + kSample + " " + kSample,
      "info " + kSample,
      "info --json " + kSample,
  };
  for (const std::string& args : kCases) {
    SCOPED_TRACE(args);
    EXPECT_TRUE(FailedWithOneLine(Tavrel(args + " >/dev/full"), "cannot write the output"));
  }
}

TEST(TavrelBatchTest, BadOptionsFailWithOneLine) {
  const struct {
    std::string args, message;
  } kCases[] = {
      {"analyse " + kSample + " " + kSample, "several with --json"},
      {"analyse --json", "give one flight file"},
      {"analyse --json " + kSample + " " + kSample + " --svg x.svg", "--svg draws one flight"},
      {"analyse --json " + kSample + " " + kSample + " --png x.png", "--png draws one flight"},
      {"analyse --json -j 0 " + kSample, "-j wants a number of flights at once from 1 to 64"},
      {"analyse --json -j 65 " + kSample, "from 1 to 64"},
      {"analyse --json -j x " + kSample, "from 1 to 64"},
      {"analyse --json -j2x " + kSample, "from 1 to 64"},
      {"analyse --json --jobs 2 " + kSample, "unknown option '--jobs'"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args);
    EXPECT_TRUE(FailedWithOneLine(Tavrel(c.args), c.message));
  }
}

}  // namespace
