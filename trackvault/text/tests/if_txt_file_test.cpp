/*
 * Tests IFTxtFile against files written to a temporary folder. ReadAll drains a reader, and its
 * results are compared with fixed expectations or with Split, a separate splitter that follows the
 * same line rules. The tests cover line ends, refills across the window's halves, line counting,
 * the separator check, reopening and the buffer limits, with MessageRecorder catching the message
 * boxes.
 */
#include "tvtext/if_txt_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tv/testsupport.h"

namespace {

using tv::test::MessageRecorder;
using tv::test::TempDir;

// 1024 bytes is far below the 16384-byte limit and longer than any line these files hold, apart
// from the buffer-limit cases, which pass their own sizes.
constexpr int32_t kLineBuffer = 1024;

// Every line the reader hands out until it returns -1.
std::vector<std::string> ReadAll(IFTxtFile& reader, int32_t size = kLineBuffer) {
  std::vector<std::string> lines;
  std::vector<char> buf(static_cast<size_t>(size));
  for (;;) {
    int32_t n = reader.ReadLine(buf.data(), size);
    if (n < 0) break;
    // The returned length must equal the string length up to the NUL, so the count and the
    // terminator are checked to agree on every line.
    EXPECT_EQ(static_cast<size_t>(n), std::string(buf.data()).size());
    lines.emplace_back(buf.data(), static_cast<size_t>(n));
  }
  return lines;
}

std::vector<std::string> ReadFileLines(const std::string& bytes, int32_t size = kLineBuffer) {
  TempDir dir;
  // Separator 10 is the line feed.
  IFTxtFile reader(10);
  EXPECT_EQ(1, reader.Open(dir.write("t.txt", bytes).c_str()));
  return ReadAll(reader, size);
}

// Independent split: lines end at LF; a CR right before the LF goes with it;
// a last line without LF is kept whole.
std::vector<std::string> Split(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t lf = bytes.find('\n', start);
    if (lf == std::string::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    // For "abc\r\nde", lf is 4 and bytes[3] is CR, so the first line is "abc". Start becomes 5, no
    // LF follows, and "de" is kept whole.
    size_t end = (lf > start && bytes[lf - 1] == '\r') ? lf - 1 : lf;
    lines.push_back(bytes.substr(start, end - start));
    start = lf + 1;
  }
  return lines;
}

TEST(IFTxtFile, LineEnds) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* name;
    std::string bytes;
    Lines expected;
  } cases[] = {
      {"CR LF lines whole", "abc\r\nde\r\n", {"abc", "de"}},
      {"bare LF lines whole", "abc\nde\n", {"abc", "de"}},
      {"last line without separator whole", "abc\nde", {"abc", "de"}},
      {"last CR LF line without its pair", "abc\r\nde", {"abc", "de"}},
      {"empty lines, bare LF", "\n\nx\n", {"", "", "x"}},
      {"empty lines, CR LF", "\r\n\r\nx\r\n", {"", "", "x"}},
      {"CR inside a line is kept", "a\rb\n", {"a\rb"}},
      {"single byte without separator", "x", {"x"}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, ReadFileLines(c.bytes));
  }
}

// Files of every size around the window's halves, with lines of varied length
// and mixed line ends, read line by line across the refills.
TEST(IFTxtFile, RefillsGiveTheSameLinesAsAWholeRead) {
  // The sizes sit one byte either side of 16384 and 32768, plus 49152 and 100000. This way a
  // file's end meets the first fill, the first refill and later refills both at a half boundary
  // and next to one.
  const size_t sizes[] = {16383, 16384, 16385, 32767, 32768, 32769, 49152, 100000};
  uint32_t seed = 12345;
  for (size_t size : sizes) {
    for (bool terminated : {false, true}) {
      SCOPED_TRACE("size " + std::to_string(size) + (terminated ? " terminated" : " open"));
      std::string bytes;
      while (bytes.size() < size) {
        // A fixed-seed linear congruential step makes the files repeatable. The seed carries over
        // between sizes, so each file differs, with line lengths from 0 to 89 and bit 8 choosing
        // between CR LF and LF.
        seed = seed * 1103515245u + 12345u;
        size_t len = (seed >> 16) % 90;
        bytes += std::string(len, static_cast<char>('a' + len % 26));
        bytes += ((seed >> 8) & 1) ? "\r\n" : "\n";
      }
      // Resizing cuts the last line anywhere, and the last byte then decides whether the file ends
      // with a line feed or with an unterminated line.
      bytes.resize(size);
      bytes.back() = terminated ? '\n' : 'z';
      EXPECT_EQ(Split(bytes), ReadFileLines(bytes));
    }
  }
}

TEST(IFTxtFile, GetLineCountCountsSeparatorsAndLeavesReadingAlone) {
  std::string bytes;
  for (int i = 0; i < 5000; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  bytes += "tail";
  TempDir dir;
  IFTxtFile reader(10);
  EXPECT_EQ(0, reader.GetLineCount());
  ASSERT_EQ(1, reader.Open(dir.write("t.txt", bytes).c_str()));
  char buf[64];
  for (int i = 0; i < 3000; ++i) ASSERT_GE(reader.ReadLine(buf, sizeof buf), 0);
  EXPECT_EQ(5000, reader.GetLineCount());
  EXPECT_EQ(5000, reader.GetLineCount());
  ASSERT_EQ(9, reader.ReadLine(buf, sizeof buf));
  EXPECT_STREQ("line 3000", buf);
}

// A short file with no line feed answers false from the window alone. A full window with no line
// feed falls back to counting the whole file, which finds the feed at byte 32868 in one case and
// none in the 65543-byte case. A line feed at byte 32767, the window's last, is found in the
// window.
TEST(IFTxtFile, HasSeparatorLooksPastTheWindowOnlyWhenItMust) {
  const size_t window = static_cast<size_t>(IFTxtFile::kWindowSize);
  struct Case {
    const char* name;
    std::string bytes;
    bool has;
  } cases[] = {
      {"empty file", "", false},
      {"short file without line feed", "B1200004530000N00730000EA0100001000", false},
      {"line feed as the last byte", "abc\n", true},
      {"line feed only past the window", std::string(window + 100, 'x') + "\n", true},
      {"full window without any line feed", std::string(2 * window + 7, 'x'), false},
      {"line feed as the window's last byte", std::string(window - 1, 'x') + "\nyz", true},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IFTxtFile reader(10);
    EXPECT_FALSE(reader.HasSeparator()) << "no open file";
    ASSERT_EQ(1, reader.Open(dir.write("s.txt", c.bytes).c_str()));
    EXPECT_EQ(c.has, reader.HasSeparator());
  }
}

TEST(IFTxtFile, WithoutAnOpenFileGivesAnEmptyLine) {
  IFTxtFile reader(10);
  char buf[8] = "junk";
  EXPECT_EQ(0, reader.ReadLine(buf, sizeof buf));
  EXPECT_STREQ("", buf);
  EXPECT_EQ(0, reader.Open("/nonexistent/folder/file.txt"));
}

// The failed second Open still writes b.txt while its argument is evaluated, so the file exists
// when it is reopened after Close.
TEST(IFTxtFile, OpenTwiceFailsAndCloseAllowsAnotherFile) {
  TempDir dir;
  IFTxtFile reader(10);
  ASSERT_EQ(1, reader.Open(dir.write("a.txt", "first\n").c_str()));
  EXPECT_EQ(0, reader.Open(dir.write("b.txt", "second\n").c_str()));
  reader.Close();
  ASSERT_EQ(1, reader.Open(dir.file("b.txt").c_str()));
  EXPECT_EQ(std::vector<std::string>{"second"}, ReadAll(reader));
}

TEST(IFTxtFile, BufferLimits) {
  struct Case {
    const char* name;
    std::string bytes;
    int32_t size;
    int32_t result;
    const char* message;  // null: no message
  } cases[] = {
      {"a buffer of half the window is too big", "abc\n", 16384, -1, "Too big buffer"},
      {"one byte less is fine", "abc\n", 16383, 3, nullptr},
      {"a line as long as the buffer does not fit", "abcd\n", 4, -1, nullptr},
      {"a line one shorter fits", "abc\n", 4, 3, nullptr},
      {"no separator in a full window", std::string(40000, 'x') + "\n", 16383, -1,
       "Buffer Over Flow"},
      {"a zero size takes nothing", "abc\n", 0, -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    IFTxtFile reader(10);
    ASSERT_EQ(1, reader.Open(dir.write("t.txt", c.bytes).c_str()));
    MessageRecorder recorder;
    // The buffer is one byte longer than the size and filled with '#'. That keeps a size-0 call
    // pointing at real memory and makes a NUL written to buf[0] visible.
    std::vector<char> buf(static_cast<size_t>(c.size) + 1, '#');
    EXPECT_EQ(c.result, reader.ReadLine(buf.data(), c.size));
    // With a size of 0 nothing may be written, so only positive sizes are checked for the emptied
    // buffer.
    if (c.result < 0 && c.size > 0) {
      EXPECT_EQ('\0', buf[0]);
    }
    if (c.message) {
      ASSERT_EQ(1u, recorder.messages().size());
      EXPECT_EQ("IFTxtFile", recorder.messages()[0].first);
      EXPECT_EQ(c.message, recorder.messages()[0].second);
    } else {
      EXPECT_TRUE(recorder.messages().empty());
    }
  }
}

// After the second line, the read position 26002 passes 16384, and the window shifts to position
// 9618 with 25622 valid bytes. The third line then ends at 25618, inside the window, with 16000
// bytes below the 16383 limit. Without the refill its line feed at byte 42002 would lie past the
// window.
TEST(IFTxtFile, LongLineJustUnderHalfWindowReadsAfterRefill) {
  std::string longLine(16000, 'q');
  std::string bytes = std::string(10000, 'a') + "\n" + longLine + "\n" + longLine + "\nend";
  EXPECT_EQ(Split(bytes), ReadFileLines(bytes, 16383));
}

}  // namespace
