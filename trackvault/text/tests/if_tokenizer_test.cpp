#include "tvtext/if_tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tv/platform.h"

namespace {

// Tokens from FirstToken then NextToken until null.
std::vector<std::string> Tokens(const char* text, const char* delims, int flag = 0) {
  IFTokenizer tok(text, delims);
  std::vector<std::string> out;
  for (char* t = tok.FirstToken(flag); t; t = tok.NextToken(flag)) out.emplace_back(t);
  return out;
}

TEST(IFTokenizer, Splitting) {
  using Toks = std::vector<std::string>;
  struct Case {
    const char* name;
    const char* text;
    const char* delims;
    int flag;
    Toks expected;
  } cases[] = {
      {"empty token between two delimiters, none after the last", "a,,b,", ",", 0, {"a", "", "b"}},
      {"empty text", "", ",", 0, {}},
      {"null text", nullptr, ",", 0, {}},
      {"no delimiter in the text", "abc", ",", 0, {"abc"}},
      {"any byte of the set", "a b,c", " ,", 0, {"a", "b", "c"}},
      {"delimiter kept with flag 1", "a,b;c", ",;", 1, {"a,", "b;", "c"}},
      {"leading delimiter", ",a", ",", 0, {"", "a"}},
      {"empty delimiter set", "a,b", "", 0, {"a,b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, Tokens(c.text, c.delims, c.flag));
  }
}

TEST(IFTokenizer, FirstTokenStartsOver) {
  IFTokenizer tok("x,y", ",");
  ASSERT_STREQ("x", tok.FirstToken(0));
  ASSERT_STREQ("y", tok.NextToken(0));
  EXPECT_EQ(nullptr, tok.NextToken(0));
  EXPECT_STREQ("x", tok.FirstToken(0));
}

// In code page 932 the trail byte of a double-byte character may be 0x5C,
// the backslash; it must not split the character.
TEST(IFTokenizer, NeverSplitsADoubleByteCharacter) {
  if (!PlatformSetCodePage(TV_CP_ANSI, "CP932")) GTEST_SKIP() << "CP932 not available";
  const std::string hyo = "\x95\x5C";  // one double-byte character
  std::vector<std::string> expected = {"a" + hyo + "b", "c"};
  EXPECT_EQ(expected, Tokens(("a" + hyo + "b\\c").c_str(), "\\"));
  PlatformSetCodePage(TV_CP_ANSI, nullptr);
  // Taken byte by byte in UTF-8 the same bytes split at 0x5C.
  EXPECT_EQ(3u, Tokens(("a" + hyo + "b\\c").c_str(), "\\").size());
}

}  // namespace
