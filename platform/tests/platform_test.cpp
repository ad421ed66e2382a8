/*
 * Tests the C platform layer one area at a time: length-prefixed OLE strings, code page
 * conversions, calendar arithmetic, message boxes, the cancel flag, temp and replacement files,
 * and serial device names. The tests that change process-wide settings, such as the code page or a
 * signal handler, put them back before they end.
 */
#include "tv/platform.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "tv/testsupport.h"

namespace {

TEST(OleStr, CarriesByteLengthBeforeTextAndEndsWithZero) {
  const uint16_t units[] = {'a', 0x00E9, 'c'};
  OleStr s = OleStrAlloc(units, 3);
  ASSERT_NE(s, nullptr);
  uint32_t bytes;
  // The byte count sits in the 4 bytes just before the text: 3 UTF-16 units make 6 bytes.
  std::memcpy(&bytes, reinterpret_cast<char*>(s) - 4, 4);
  EXPECT_EQ(bytes, 6u);
  EXPECT_EQ(OleStrLen(s), 3u);
  // A zero unit follows the text, outside the counted length.
  EXPECT_EQ(s[3], 0);
  char utf8[16];
  // The count excludes the NUL: 1 byte for 'a', 2 for unit 0x00E9 and 1 for 'c' make 4.
  EXPECT_EQ(OleStrToUtf8(s, utf8, sizeof utf8), 4);
  EXPECT_STREQ(utf8,
               "a\xC3\xA9"
               "c");
  // The 4 bytes plus the NUL need 5, so a cap of 4 gives -1.
  EXPECT_EQ(OleStrToUtf8(s, utf8, 4), -1);
  OleStrFree(s);
  OleStrFree(nullptr);
  EXPECT_EQ(OleStrLen(nullptr), 0u);
}

TEST(OleStr, FromAnsiHonoursCodePageAndLimit) {
  // Seven bytes become five units, since each two-byte sequence makes one unit. The limit of 100
  // lies past the end of the text.
  OleStr s = OleStrFromAnsi(
      "Gr\xC3\xBC\xC3\x9F"
      "e",
      100);  // UTF-8 in the C locale
  EXPECT_EQ(OleStrLen(s), 5u);
  EXPECT_EQ(s[2], 0x00FC);
  OleStrFree(s);
  s = OleStrFromAnsi("abcdef", 3);
  EXPECT_EQ(OleStrLen(s), 3u);
  OleStrFree(s);
  // A null source still yields an allocated empty string.
  s = OleStrFromAnsi(nullptr, 10);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(OleStrLen(s), 0u);
  OleStrFree(s);
}

TEST(CodePage, DoubleByteCharactersOfAnExplicitCodePage) {
  ASSERT_EQ(PlatformSetCodePage(TV_CP_ANSI, "CP932"), 1);
  // 0x82 0xA0 is HIRAGANA LETTER A in Shift-JIS; 0x5C alone is one byte.
  EXPECT_EQ(PlatformCharLength(TV_CP_ANSI, "\x82\xA0", 2), 2);
  // With only the lead byte available the length is 1.
  EXPECT_EQ(PlatformCharLength(TV_CP_ANSI, "\x82\xA0", 1), 1);
  EXPECT_EQ(PlatformCharLength(TV_CP_ANSI, "\\", 1), 1);
  uint16_t out[4];
  // 3 bytes become 2 units: the double-byte character and 'A'.
  EXPECT_EQ(PlatformToUtf16(TV_CP_ANSI,
                            "\x82\xA0"
                            "A",
                            3, out, 4),
            2);
  EXPECT_EQ(out[0], 0x3042);
  EXPECT_EQ(out[1], 'A');
  // An unknown name returns 0. Passing null afterwards restores UTF-8.
  EXPECT_EQ(PlatformSetCodePage(TV_CP_ANSI, "NO-SUCH-CODE-PAGE"), 0);
  ASSERT_EQ(PlatformSetCodePage(TV_CP_ANSI, nullptr), 1);
  EXPECT_STREQ(PlatformCodePage(TV_CP_ANSI), "UTF-8");
}

TEST(CodePage, Utf8LengthsAndBadBytes) {
  // Whole sequences give their full length. A truncated C3, the overlong C0 80, a stray FF, and C3
  // followed by ASCII each count as 1.
  struct Case {
    const char* bytes;
    size_t avail;
    int32_t len;
  } cases[] = {
      {"a", 1, 1},
      {"\xC3\xA9", 2, 2},
      {"\xC3\xA9", 1, 1},
      {"\xE3\x81\x82", 3, 3},
      {"\xF0\x9F\x98\x80", 4, 4},
      {"\xC0\x80", 2, 1},
      {"\xFF", 1, 1},
      {"\xC3(", 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(PlatformCharLength(TV_CP_ANSI, c.bytes, c.avail), c.len);
  }
}

TEST(CodePage, UnmappableBytesBecomeReplacementAndSmallBufferFails) {
  char out[16];
  // FF becomes the three bytes EF BF BD, so 1 + 3 + 1 = 5.
  EXPECT_EQ(PlatformToUtf8(TV_CP_OEM,
                           "a\xFF"
                           "b",
                           3, out, sizeof out),
            5);
  EXPECT_EQ(std::string(out, 5),
            "a\xEF\xBF\xBD"
            "b");
  // Six bytes do not fit in 3, so the result is -1.
  EXPECT_EQ(PlatformToUtf8(TV_CP_OEM, "abcdef", 6, out, 3), -1);
}

TEST(Calendar, DayCountsAndFileTimes) {
  // Day 0 is 1970-01-01 and the day before it is -1. 2000-02-29 tests a leap day in a century
  // year, and every case also converts back through PlatformCivilFromDays.
  struct Case {
    int y, m, d;
    int64_t days;
  } cases[] = {{1970, 1, 1, 0},    {1989, 12, 31, 7304},  {2000, 2, 29, 11016},
               {1969, 12, 31, -1}, {1601, 1, 1, -134774}, {2038, 1, 19, 24855}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    EXPECT_EQ(PlatformDaysFromCivil(c.y, c.m, c.d), c.days);
    int32_t y, m, d;
    PlatformCivilFromDays(c.days, &y, &m, &d);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(m, c.m);
    EXPECT_EQ(d, c.d);
  }
  TvSystemTime st{1989, 12, 0, 31, 0, 0, 0, 0};
  const int64_t ft = PlatformSystemTimeToFileTime(&st);
  EXPECT_EQ(ft / 10000000 - 11644473600LL, 631065600LL);
  TvSystemTime back{};
  // 1230000 units at 10000000 per second is 0.123 s, so the time reads back as second 5,
  // millisecond 123.
  PlatformFileTimeToSystemTime(ft + 5 * 10000000LL + 1230000, &back);
  EXPECT_EQ(back.year, 1989);
  EXPECT_EQ(back.second, 5);
  EXPECT_EQ(back.milliseconds, 123);
  EXPECT_EQ(back.dayOfWeek, 0);  // a Sunday
}

TEST(Calendar, UtcTextAndZoneBias) {
  char text[26];
  ASSERT_EQ(PlatformUtcText(0, text), 1);
  // The 24 characters plus the newline and the NUL fill the 26-byte buffer exactly.
  EXPECT_STREQ(text, "Thu Jan  1 00:00:00 1970\n");
  EXPECT_EQ(PlatformTimezoneBias(), 0);  // the tests run with TZ=UTC
}

TEST(Messages, HandlerReceivesCaptionAndText) {
  tv::test::MessageRecorder rec;
  PlatformMessageBox("IFTxtFile", "Too big buffer");
  ASSERT_EQ(rec.messages().size(), 1u);
  EXPECT_EQ(rec.messages()[0].first, "IFTxtFile");
  EXPECT_EQ(rec.messages()[0].second, "Too big buffer");
}

TEST(Cancel, ASignalHandlerRequestsItAndTheHostClearsIt) {
  struct sigaction handler {};
  // A lambda without captures converts to the plain function pointer that sa_handler needs.
  handler.sa_handler = [](int) { PlatformRequestCancel(); };
  struct sigaction previous {};
  // previous keeps the old handler so the last line can put it back.
  ASSERT_EQ(sigaction(SIGINT, &handler, &previous), 0);
  EXPECT_EQ(PlatformCancelRequested(), 0);
  raise(SIGINT);
  EXPECT_EQ(PlatformCancelRequested(), 1);
  PlatformRequestCancel();  // a second Ctrl-C changes nothing
  EXPECT_EQ(PlatformCancelRequested(), 1);
  // Only the host clears the flag. Requesting it again leaves it set.
  PlatformClearCancel();
  EXPECT_EQ(PlatformCancelRequested(), 0);
  sigaction(SIGINT, &previous, nullptr);
}

TEST(TempFile, CreatesUniqueFileInFolder) {
  tv::test::TempDir dir;
  char a[512], b[512];
  int fa = PlatformTempFile(dir.path().c_str(), "tvk", a, sizeof a);
  // Two calls with the same folder and prefix must give different names.
  int fb = PlatformTempFile(dir.path().c_str(), "tvk", b, sizeof b);
  ASSERT_GE(fa, 0);
  ASSERT_GE(fb, 0);
  EXPECT_STRNE(a, b);
  // rfind at position 0 checks that the name starts with folder/tvk.
  EXPECT_EQ(std::string(a).rfind(dir.path().string() + "/tvk", 0), 0u);
  // The template does not fit in 4 bytes.
  EXPECT_EQ(PlatformTempFile(dir.path().c_str(), "tvk", a, 4), -1);
}

TEST(TempFile, ReplacementGoesBesideTheFileTheLinksLeadTo) {
  tv::test::TempDir dir;
  std::filesystem::create_directory(dir.path() / "sub");
  const std::string kept = dir.write("sub/kept", "x");
  ::chmod(kept.c_str(), 0640);
  // link ends at an existing file, dangling at a name not yet made, and loop at itself.
  std::filesystem::create_symlink("sub/kept", dir.path() / "link");
  std::filesystem::create_symlink("sub/new", dir.path() / "dangling");
  std::filesystem::create_symlink("loop", dir.path() / "loop");
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0644), 0);
  // plain does not exist, so it resolves to itself. A mode of 0 skips the mode check, and sub is a
  // directory.
  const struct {
    const char* path;
    const char* target;  // "" when refused
    int error;
    unsigned mode;
  } cases[] = {
      {"link", "sub/kept", 0, 0640}, {"dangling", "sub/new", 0, 0}, {"plain", "plain", 0, 0},
      {"loop", "", ELOOP, 0},        {"fifo", "", EINVAL, 0},       {"sub", "", EINVAL, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    char target[512], temp[512];
    errno = 0;
    const int fd = PlatformOpenReplacement(dir.file(c.path).c_str(), ".new", target, sizeof target,
                                           temp, sizeof temp);
    if (!*c.target) {
      EXPECT_EQ(fd, -1);
      EXPECT_EQ(errno, c.error);
      continue;
    }
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(std::string(target), dir.file(c.target));
    const std::string folder = std::filesystem::path(target).parent_path().string();
    // The temp file lies beside the resolved target, named from the prefix.
    EXPECT_EQ(std::string(temp).rfind(folder + "/.new", 0), 0u) << temp;
    struct stat st {};
    ASSERT_EQ(::stat(temp, &st), 0);
    if (c.mode) {
      EXPECT_EQ(st.st_mode & 07777, c.mode);
    }
    ::unlink(temp);
  }
}

// A replacement takes the target's place only when nothing failed; else the
// target stays and the temporary file goes.
TEST(TempFile, ReplacementIsCommittedOnlyWithoutAFailure) {
  const struct {
    int failure;  // errno of an earlier write, 0 for none
    const char* kept;
  } cases[] = {{0, "new"}, {ENOSPC, "old"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failure);
    // Each case gets a fresh folder, so the second case also starts from "old".
    tv::test::TempDir dir;
    const std::string path = dir.write("file", "old");
    char target[512], temp[512];
    const int fd =
        PlatformOpenReplacement(path.c_str(), ".new", target, sizeof target, temp, sizeof temp);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(PlatformWriteAll(fd, "new", 3), 0);
    // The failure passed in comes back unchanged, and with ENOSPC the file still holds "old".
    EXPECT_EQ(PlatformCommitReplacement(fd, temp, target, c.failure), c.failure);
    EXPECT_EQ(tv::test::ReadFile(path), c.kept);
    // In both cases temp is gone, either renamed over the target or unlinked.
    EXPECT_NE(::access(temp, F_OK), 0);
  }
}

TEST(SerialDevice, NumberNamesMappedPathElseTtyS) {
  char path[64];
  EXPECT_EQ(PlatformSerialDevice(1, path, sizeof path), 10);
  EXPECT_STREQ(path, "/dev/ttyS0");
  EXPECT_EQ(PlatformSerialDevice(12, path, sizeof path), 11);
  EXPECT_STREQ(path, "/dev/ttyS11");
  EXPECT_EQ(PlatformSerialDevice(0, path, sizeof path), -1);
  EXPECT_EQ(PlatformSerialDevice(1, path, 10), -1);  // no room for the NUL

  EXPECT_EQ(PlatformSetSerialDevice(3, "/dev/pts/7"), 1);
  // 10 is the length of /dev/pts/7, not counting the NUL.
  EXPECT_EQ(PlatformSerialDevice(3, path, sizeof path), 10);
  EXPECT_STREQ(path, "/dev/pts/7");
  // An empty path removes the mapping, so port 3 falls back to /dev/ttyS2.
  EXPECT_EQ(PlatformSetSerialDevice(3, ""), 1);
  PlatformSerialDevice(3, path, sizeof path);
  EXPECT_STREQ(path, "/dev/ttyS2");
  EXPECT_EQ(PlatformSetSerialDevice(0, "/dev/pts/7"), 0);
}

}  // namespace
