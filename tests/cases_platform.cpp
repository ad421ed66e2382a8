// Every export of the platform library under a refused allocation.
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "export_cases.h"
#include "tv/dib.h"
#include "tv/platform.h"

namespace tv::test {
namespace {

// Four UTF-16 code units with no terminator in the array, so every OleStrAlloc call on it passes
// the count 4 explicitly.
constexpr uint16_t kUnits[] = {'N', 'a', 'm', 'e'};
// The one port number used both to map and to unmap the device, so the observer clears exactly
// what the set-up or the call set.
constexpr int32_t kPort = 3;
// Longer than a short string keeps in place, so that handing it out allocates.
constexpr char kDevice[] = "/dev/serial/by-id/usb-flight-logger";

// Set-up for the cases whose call needs no state made beforehand.
void Nothing() {}

// The length of an owned string (-1 for none); the string is released.
double Length(OleStr s) {
  // A null result gives -1, which is the failure value the OleStrAlloc and OleStrFromAnsi cases
  // list, so a refused allocation must yield no string at all.
  const double n = s ? double(OleStrLen(s)) : -1.0;
  OleStrFree(s);
  return n;
}

// The call's return value is the case's only value, and failure is what that value must be when
// the allocation is refused.
template <class Call>
ExportCase Plain(std::string name, std::function<void()> setUp, double failure, Call call) {
  return {std::move(name), std::move(setUp), [call](Values& r) { r.add(call()); }, {failure}};
}

// A string made before the call, for the calls that read or release one.
OleStr g_string = nullptr;
// g_string is shared by every string case, so each one that makes it must end by releasing it, in
// its observer or in its own call; otherwise the next MakeString would drop the previous string.
void MakeString() {
  g_string = OleStrAlloc(kUnits, 4);
}
// Used as an observer that records nothing; nulling the pointer keeps a later case from freeing
// the same string again.
void ReleaseString(Values&) {
  OleStrFree(g_string);
  g_string = nullptr;
}

// Handler that ignores the title and text it is given; installing it is the whole call of the
// PlatformSetMessageHandler case.
void Quiet(const char*, const char*, void*) {}

// Names CP932 as the OEM code page, so the conversion cases run their byte strings through it.
void ShiftJisOem() {
  PlatformSetCodePage(TV_CP_OEM, "CP932");
}
// Run as the observer of every case that sets CP932, handing a null name back so the following
// cases do not run under CP932.
void LocaleOem(Values&) {
  PlatformSetCodePage(TV_CP_OEM, nullptr);
}

// Maps kPort to kDevice in set-up, so the PlatformSerialDevice case has a mapping to read.
void DeviceMapped() {
  PlatformSetSerialDevice(kPort, kDevice);
}
// Observer that removes the mapping again, so the next case finds kPort unmapped.
void DeviceUnmapped(Values&) {
  PlatformSetSerialDevice(kPort, nullptr);
}

// A 40 by 30 header at 24 bits per pixel, with every other field zeroed by the
// value-initialisation, shared by the DibCreate and DibDelete cases.
TvBitmapInfoHeader BitmapHeader() {
  TvBitmapInfoHeader h{};
  h.width = 40;
  h.height = 30;
  h.bitCount = 24;
  return h;
}

// Made by the DibDelete set-up and freed by its call, which nulls it so nothing frees it twice.
Dib* g_dib = nullptr;

std::vector<ExportCase> StringCases() {
  return {
      Plain("OleStrAlloc", Nothing, -1, [] { return Length(OleStrAlloc(kUnits, 4)); }),
      {"OleStrLen", MakeString, [](Values& r) { r.add(OleStrLen(g_string)); }, {0}, ReleaseString},
      {"OleStrFree",
       MakeString,
       [](Values&) {
         // Freeing is the call under test; the pointer is nulled because ReleaseString is not this
         // case's observer.
         OleStrFree(g_string);
         g_string = nullptr;
       },
       {}},
      Plain("OleStrFromAnsi", Nothing, -1,
            [] { return Length(OleStrFromAnsi("A name of many letters", 22)); }),
      {"OleStrToUtf8",
       MakeString,
       [](Values& r) {
         // Sixteen bytes for a four-unit string; only the returned count is recorded, and it must
         // be -1 on refusal.
         char text[16];
         r.add(OleStrToUtf8(g_string, text, sizeof text));
       },
       {-1},
       ReleaseString},
  };
}

std::vector<ExportCase> TextCases() {
  return {
      {"PlatformSetMessageHandler",
       Nothing,
       [](Values&) { PlatformSetMessageHandler(Quiet, nullptr); },
       {}},
      {"PlatformMessageBox", Nothing, [](Values&) { PlatformMessageBox("Error", "Text"); }, {}},
      {"PlatformSetCodePage",
       Nothing,
       [](Values& r) { r.add(PlatformSetCodePage(TV_CP_OEM, "CP932")); },
       {0},
       LocaleOem},
      {"PlatformCodePage",
       ShiftJisOem,
       [](Values& r) { r.add(double(std::strlen(PlatformCodePage(TV_CP_OEM)))); },
       {0},
       LocaleOem},
      {"PlatformCharLength",
       ShiftJisOem,
       [](Values& r) { r.add(PlatformCharLength(TV_CP_OEM, "\x82\xa0", 2)); },
       {1},
       LocaleOem},
      {"PlatformToUtf16",
       ShiftJisOem,
       [](Values& r) {
         // out[1] is the unit converted from the two bytes after 'a'; only the first value has a
         // failure value listed.
         uint16_t out[8];
         r.add(PlatformToUtf16(TV_CP_OEM, "a\x82\xa0", 3, out, 8));
         r.add(out[1]);
       },
       {-1},
       LocaleOem},
      {"PlatformToUtf8",
       ShiftJisOem,
       [](Values& r) {
         char out[8];
         r.add(PlatformToUtf8(TV_CP_OEM, "a\x82\xa0", 3, out, 8));
       },
       {-1},
       LocaleOem},
  };
}

// Calendar and time conversions, each recorded through its return value or its output fields.
std::vector<ExportCase> TimeCases() {
  return {
      Plain("PlatformTimezoneBias", Nothing, 0, [] { return PlatformTimezoneBias(); }),
      Plain("PlatformDaysFromCivil", Nothing, 0,
            [] { return double(PlatformDaysFromCivil(2026, 7, 14)); }),
      {"PlatformCivilFromDays",
       Nothing,
       [](Values& r) {
         int32_t y = 0, m = 0, d = 0;
         // Outputs are recorded in year, month, day order; the empty failure list makes no demand
         // on them.
         PlatformCivilFromDays(20648, &y, &m, &d);
         for (int32_t v : {y, m, d}) r.add(v);
       },
       {}},
      Plain("PlatformSystemTimeToFileTime", Nothing, 0,
            [] {
              const TvSystemTime st{2026, 7, 2, 14, 10, 30, 0, 0};
              return double(PlatformSystemTimeToFileTime(&st));
            }),
      {"PlatformFileTimeToSystemTime",
       Nothing,
       [](Values& r) {
         TvSystemTime st{};
         // A day count turned into 100-nanosecond ticks: 86400 seconds a day times 10,000,000
         // ticks a second; the LL suffix keeps the product in 64 bits, where it fits well below
         // the int64 limit.
         PlatformFileTimeToSystemTime(134774LL * 86400 * 10000000, &st);
         for (uint16_t v : {st.year, st.month, st.day, st.dayOfWeek}) r.add(v);
       },
       {}},
      {"PlatformUtcText",
       Nothing,
       [](Values& r) {
         // A 26-byte buffer for the text; its first character is recorded with the return value.
         char text[26];
         r.add(PlatformUtcText(1300000000, text));
         r.add(text[0]);
       },
       {0}},
  };
}

// Each file case returns 1 on success and -1 on failure, matching the -1 failure value, and
// removes any file it made so the fixture directory is the same for the next case.
std::vector<ExportCase> FileAndDeviceCases() {
  return {
      Plain("PlatformTempFile", Nothing, -1,
            [] {
              char path[512];
              const int fd = PlatformTempFile(TheFixture().dir.path().c_str(), "temporary-", path,
                                              sizeof path);
              if (fd < 0) return -1;
              close(fd);
              // Closing before unlinking leaves no open descriptor on the removed file.
              unlink(path);
              return 1;
            }),
      Plain("PlatformOpenReplacement", Nothing, -1,
            [] {
              char target[512], temp[512];
              const int fd = PlatformOpenReplacement(TheFixture().savedNative.c_str(), ".new",
                                                     target, sizeof target, temp, sizeof temp);
              if (fd < 0) return -1;
              close(fd);
              unlink(temp);
              return 1;
            }),
      Plain("PlatformWriteAll", Nothing, -1,
            [] {
              char temp[512];
              const int fd =
                  PlatformTempFile(TheFixture().dir.path().c_str(), "write-", temp, sizeof temp);
              if (fd < 0) return -1;
              // A return of 0 is read as success, so the case gives 1 only when all five bytes
              // were written.
              const int failure = PlatformWriteAll(fd, "bytes", 5);
              close(fd);
              unlink(temp);
              return failure == 0 ? 1 : -1;
            }),
      Plain("PlatformCommitReplacement", Nothing, -1,
            [] {
              char target[512], temp[512];
              const int fd = PlatformOpenReplacement(TheFixture().savedNative.c_str(), ".new",
                                                     target, sizeof target, temp, sizeof temp);
              if (fd < 0) return -1;
              // The descriptor is handed to the commit and not closed here.
              return PlatformCommitReplacement(fd, temp, target, 0) == 0 ? 1 : -1;
            }),
      Plain("PlatformAbandonReplacement", Nothing, -1,
            [] {
              char target[512], temp[512];
              const int fd = PlatformOpenReplacement(TheFixture().savedNative.c_str(), ".new",
                                                     target, sizeof target, temp, sizeof temp);
              if (fd < 0) return -1;
              PlatformAbandonReplacement(fd, temp);
              // The case succeeds only if the abandon removed the temporary file.
              return access(temp, F_OK) == 0 ? -1 : 1;
            }),
      {"PlatformSetSerialDevice",
       Nothing,
       [](Values& r) { r.add(PlatformSetSerialDevice(kPort, kDevice)); },
       {0},
       DeviceUnmapped},
      {"PlatformSerialDevice",
       DeviceMapped,
       [](Values& r) {
         // Sixty-four bytes hold kDevice and its terminator.
         char path[64];
         r.add(PlatformSerialDevice(kPort, path, sizeof path));
       },
       {-1},
       DeviceUnmapped},
      // The cancel request is a flag a signal handler sets: it takes no
      // memory, so a refusal changes nothing.
      {"PlatformRequestCancel",
       Nothing,
       [](Values&) { PlatformRequestCancel(); },
       {},
       [](Values& r) {
         // The flag is cleared after it is read, so the cases after this one start with no cancel
         // pending.
         r.add(PlatformCancelRequested());
         PlatformClearCancel();
       }},
      {"PlatformCancelRequested",
       PlatformRequestCancel,
       [](Values& r) { r.add(PlatformCancelRequested()); },
       {},
       [](Values&) { PlatformClearCancel(); }},
      {"PlatformClearCancel",
       PlatformRequestCancel,
       [](Values&) { PlatformClearCancel(); },
       {},
       [](Values& r) { r.add(PlatformCancelRequested()); }},
  };
}

std::vector<ExportCase> BitmapCases() {
  return {
      Plain("DibStride", Nothing, 0, [] { return DibStride(41, 24); }),
      Plain("DibCreate", Nothing, 0,
            [] {
              const TvBitmapInfoHeader h = BitmapHeader();
              Dib* dib = DibCreate(&h, nullptr, 0);
              // A failed DibCreate records a stride of 0, the listed failure value.
              const double stride = dib ? dib->stride : 0;
              DibDelete(dib);
              return stride;
            }),
      {"DibDelete",
       [] {
         const TvBitmapInfoHeader h = BitmapHeader();
         // Creation happens in set-up, so the refused allocation falls on DibDelete alone.
         g_dib = DibCreate(&h, nullptr, 0);
       },
       [](Values&) {
         DibDelete(g_dib);
         g_dib = nullptr;
       },
       {}},
      Plain("DibReadBmpFile", Nothing, 0,
            [] {
              Dib* dib = DibReadBmpFile(TheFixture().bmp.c_str());
              // A null DIB records width 0, the listed failure value.
              const double width = dib ? dib->header.width : 0;
              DibDelete(dib);
              return width;
            }),
      {"PlatformSetDisplaySize", Nothing, [](Values&) { PlatformSetDisplaySize(64, 64); }, {}},
      {"PlatformGetDisplaySize",
       Nothing,
       [](Values& r) {
         int32_t w = 0, h = 0;
         PlatformGetDisplaySize(&w, &h);
         r.add(w);
         r.add(h);
       },
       {}},
  };
}

}  // namespace

// Joins the groups in order: strings, text, time, files and devices, then bitmaps; each group
// vector is copied out of the initializer list before its cases are appended.
std::vector<ExportCase> PlatformCases() {
  std::vector<ExportCase> cases = StringCases();
  for (std::vector<ExportCase> more :
       {TextCases(), TimeCases(), FileAndDeviceCases(), BitmapCases()})
    cases.insert(cases.end(), more.begin(), more.end());
  return cases;
}

}  // namespace tv::test
