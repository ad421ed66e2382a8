/*
 * Checks ParseMapInfo and ReadMapInfoFile by building the twelve-line map info file field by
 * field, replacing one line per case and checking acceptance, the message shown and each field
 * read. Lines are read by position, so each case changes only what it names. A fresh
 * MessageRecorder in each loop pass catches the messages of that case alone.
 */
#include "map_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tv/testsupport.h"

namespace {

using tilecanvas::MapInfoHeader;
using tilecanvas::ParseMapInfo;

// The twelve lines of a map info file with line k replaced (k < 0: none).
std::string Lines(int k = -1, const std::string& with = "", const std::string& eol = "\n") {
  // Order is the header's: signature, version, extension, columns, rows, north, west, south, east,
  // tile width, tile height, colour depth.
  const char* lines[] = {"Tavrel CE", "100", "png",   "10",  "8",   "48.5",
                         "10.25",     "47",  "11.75", "256", "128", "24"};
  std::string text;
  // Every line, the last included, ends with `eol`, so cutting the text before a value's first
  // occurrence leaves all earlier lines whole.
  for (int i = 0; i < 12; ++i) text += (i == k ? with : lines[i]) + eol;
  return text;
}

TEST(MapInfo, ReadsEveryFieldByLinePosition) {
  // Both line endings must give the same fields; with CR LF the CR must not end up in a value.
  for (const char* eol : {"\n", "\r\n"}) {
    SCOPED_TRACE(eol[0] == '\r' ? "CR LF" : "LF");
    MapInfoHeader h{};
    ASSERT_TRUE(ParseMapInfo(Lines(-1, "", eol), &h));
    EXPECT_STREQ(h.signature, "Tavrel CE");
    EXPECT_EQ(h.version, 100);
    // Only the first three bytes are compared.
    EXPECT_EQ(std::string(h.extension, 3), eol[0] == '\r' ? "png" : "png");
    EXPECT_EQ(h.columns, 10);
    EXPECT_EQ(h.rows, 8);
    EXPECT_EQ(h.rect.north, 48.5);
    EXPECT_EQ(h.rect.west, 10.25);
    EXPECT_EQ(h.rect.south, 47.0);
    EXPECT_EQ(h.rect.east, 11.75);
    EXPECT_EQ(h.tileWidth, 256);
    EXPECT_EQ(h.tileHeight, 128);
    EXPECT_EQ(h.colorDepth, 24);
  }
}

TEST(MapInfo, AcceptsOrRefusesAsItsLinesSay) {
  struct Case {
    const char* what;
    std::string text;
    bool accepted;
    const char* message;  // shown with caption "Error", or null
  } cases[] = {
      {"version 101", Lines(1, "101"), true, nullptr},
      {"version 102", Lines(1, "102"), false, "not acceptable version"},
      {"version 0 is read", Lines(1, "0"), true, nullptr},
      {"other signature", Lines(0, "Tavrel CF"), false, "not a m_MapInfoFile.dat"},
      {"signature case", Lines(0, "tavrel ce"), false, "not a m_MapInfoFile.dat"},
      {"signature cut to 15 first", Lines(0, "Tavrel CE      x"), false, "not a m_MapInfoFile.dat"},
      {"signature with trailing spaces", Lines(0, "Tavrel CE "), false, "not a m_MapInfoFile.dat"},
      {"comment skips the signature check", Lines(0, "; any text"), true, nullptr},
      {"ends before line 10", Lines().substr(0, Lines().find("128")), false, nullptr},
      {"ends after line 10", Lines().substr(0, Lines().find("24")), true, nullptr},
      {"lines 10 and 11 are comments", Lines().substr(0, Lines().find("128")) + ";\n;\n", false,
       nullptr},
      {"empty file", "", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tv::test::MessageRecorder recorder;
    MapInfoHeader h{};
    EXPECT_EQ(ParseMapInfo(c.text, &h), c.accepted);
    if (c.message) {
      ASSERT_EQ(recorder.messages().size(), 1u);
      EXPECT_EQ(recorder.messages()[0].first, "Error");
      EXPECT_EQ(recorder.messages()[0].second, c.message);
    } else {
      EXPECT_TRUE(recorder.messages().empty());
    }
  }
}

// Each value is read like atol or atof: a leading number with any trailing text ignored, 0 for no
// number, and saturation to INT32_MAX for 99999999999. A comment line leaves the field at 0.
// Colour depth 32 or a missing depth is stored as 4, while 15 is kept.
TEST(MapInfo, ReadsFieldsAsAtolAndAtofWould) {
  struct Case {
    const char* what;
    int line;
    const char* text;
    // A pointer to member lets one loop check different int32 fields.
    int32_t MapInfoHeader::*field;
    int32_t expected;
  } cases[] = {
      {"comment leaves tile width 0", 9, "; none", &MapInfoHeader::tileWidth, 0},
      {"trailing characters", 3, "12 tiles", &MapInfoHeader::columns, 12},
      {"no number", 4, "many", &MapInfoHeader::rows, 0},
      {"beyond 32 bits held", 3, "99999999999", &MapInfoHeader::columns, INT32_MAX},
      {"colour depth 32 becomes 4", 11, "32", &MapInfoHeader::colorDepth, 4},
      {"colour depth 15 kept", 11, "15", &MapInfoHeader::colorDepth, 15},
      {"colour depth missing is 4", 11, ";", &MapInfoHeader::colorDepth, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapInfoHeader h{};
    ASSERT_TRUE(ParseMapInfo(Lines(c.line, c.text), &h));
    EXPECT_EQ(h.*c.field, c.expected);
  }
  // `h` is reused. "jpeg" keeps only three characters, and "46.8N" reads as 46.8.
  MapInfoHeader h{};
  ASSERT_TRUE(ParseMapInfo(Lines(2, "jpeg"), &h));
  EXPECT_STREQ(h.extension, "jpe");
  ASSERT_TRUE(ParseMapInfo(Lines(5, "46.8N"), &h));
  EXPECT_EQ(h.rect.north, 46.8);
}

// A missing file, a folder and a null path each give false. A readable file comes back byte for
// byte.
TEST(MapInfo, UnreadableFileIsReported) {
  std::string text;
  tv::test::TempDir dir;
  EXPECT_FALSE(tilecanvas::ReadMapInfoFile(dir.file("absent.dat").c_str(), &text));
  EXPECT_FALSE(tilecanvas::ReadMapInfoFile(dir.path().c_str(), &text));  // a folder
  EXPECT_FALSE(tilecanvas::ReadMapInfoFile(nullptr, &text));
  EXPECT_TRUE(tilecanvas::ReadMapInfoFile(dir.write("m.dat", Lines()).c_str(), &text));
  EXPECT_EQ(text, Lines());
}

}  // namespace
