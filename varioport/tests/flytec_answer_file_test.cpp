// The transfer file read back by lines.
#include "flytec_answer_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tv/testsupport.h"

namespace tv::varioport {
namespace {

// Lines gathers what ForEachLine hands over. The callback returns false once `stopAfter` lines are
// held, which tells ForEachLine to stop early. Lines also expects ForEachLine to report success
// each time, including for an empty file where no line arrives at all.
std::vector<std::string> Lines(const std::string& path, size_t stopAfter = 1000) {
  std::vector<std::string> lines;
  EXPECT_TRUE(ForEachLine(path.c_str(), [&](std::string_view line) {
    lines.emplace_back(line);
    return lines.size() < stopAfter;
  }));
  return lines;
}

TEST(FlytecAnswerFile, LinesComeWithoutTheirLineEnds) {
  tv::test::TempDir dir;
  // The line is kMaxAnswerLine + 10 bytes long. The case below expects only its first
  // kMaxAnswerLine bytes back, with "C3" still as the next line, so the 10 extra bytes never come
  // back as a line of their own.
  const std::string longLine(kMaxAnswerLine + 10, 'B');
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"CR LF", "A1\r\nB2\r\n", {"A1", "B2"}},
      {"bare line feeds", "A1\nB2\n", {"A1", "B2"}},
      {"last line without a line feed", "A1\r\nB2", {"A1", "B2"}},
      {"empty lines", "\r\n\n\r\nB2\n", {"", "", "", "B2"}},
      {"a carriage return alone stays", "A\r1\r\r\n", {"A\r1\r"}},
      {"a NUL byte stays",
       std::string("A\0"
                   "1\n",
                   4),
       {std::string("A\0"
                    "1",
                    3)}},
      {"an overlong line is cut",
       longLine + "\r\nC3\r\n",
       {std::string(kMaxAnswerLine, 'B'), "C3"}},
      {"empty file", "", {}},
  };
  // Every case writes over the same file "answer" in one TempDir, and SCOPED_TRACE names the case
  // in any failure.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.lines, Lines(dir.write("answer", c.text)));
  }
  // With stopAfter 1 the callback returns false after "A1", since 1 < 1 fails. Lines still expects
  // true, so a stop that the callback asks for counts as success, not as a failed read.
  EXPECT_EQ(std::vector<std::string>{"A1"}, Lines(dir.write("answer", "A1\nB2\nC3\n"), 1));
}

TEST(FlytecAnswerFile, FileThatCannotBeReadIsAFailure) {
  tv::test::TempDir dir;
  auto never = [](std::string_view) { return true; };
  // A missing file, a folder and a null path each make ForEachLine return false. `never` keeps
  // asking for more lines, so the false result can only come from the read itself.
  EXPECT_FALSE(ForEachLine(dir.file("missing").c_str(), never));
  EXPECT_FALSE(ForEachLine(dir.path().c_str(), never));  // a folder
  EXPECT_FALSE(ForEachLine(nullptr, never));
}

TEST(FlytecAnswerFile, WritesEveryByteOrReportsFailure) {
  tv::test::TempDir dir;
  AnswerFile file;
  // Create, Append and Close write the bytes as given: the NUL, the line feed and 0xFF all come
  // back unchanged, and the Append of zero bytes adds nothing.
  ASSERT_TRUE(file.Create(dir.file("out").c_str()));
  const uint8_t bytes[] = {'A', 0, '\n', 0xFF};
  file.Append(bytes, sizeof bytes);
  file.Append(bytes, 0);
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(std::string("A\0\n\xFF", 4), tv::test::ReadFile(dir.file("out")));

  // Opening /dev/full succeeds, but writing to it fails. Append returns no result, so the test
  // looks for that failure in Close returning false.
  ASSERT_TRUE(file.Create("/dev/full"));
  file.Append(bytes, sizeof bytes);
  EXPECT_FALSE(file.Close());
  // Create in a folder that does not exist fails, and a Close after that failed Create also
  // returns false.
  EXPECT_FALSE(file.Create(dir.file("missing/out").c_str()));
  EXPECT_FALSE(file.Close());
}

}  // namespace
}  // namespace tv::varioport
