// Owned UTF-16 strings of the host turned into text of the ANSI code page,
// one character at a time, so that a cut never falls inside a character.
#include <errno.h>
#include <iconv.h>

#include <cstring>

#include "control/varioport_ctrl.h"

namespace tv::varioport {
namespace {

// What a character the code page lacks becomes.
constexpr char kUnknownChar = '?';
// Bytes of the longest character of any code page.
constexpr size_t kMaxCharBytes = 8;

bool IsLeadSurrogate(uint16_t u) {
  return u >= 0xD800 && u < 0xDC00;
}
bool IsTrailSurrogate(uint16_t u) {
  return u >= 0xDC00 && u < 0xE000;
}

// Converts `count` code units of one character; the bytes written, or 0
// when the code page lacks it.
size_t ConvertChar(iconv_t cd, const uint16_t* units, size_t count, char* out) {
  char in[4];
  std::memcpy(in, units, count * 2);  // UTF-16LE on this little-endian host
  char* src = in;
  size_t srcLeft = count * 2;
  char* dst = out;
  size_t dstLeft = kMaxCharBytes;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) return 0;
  // Ends any shift state, for stateful code pages.
  if (iconv(cd, nullptr, nullptr, &dst, &dstLeft) == static_cast<size_t>(-1)) return 0;
  return kMaxCharBytes - dstLeft;
}

}  // namespace

void AnsiOf(OleStr text, char* out, size_t size) {
  static_assert(sizeof(uint16_t) == 2);
  if (!out || size == 0) return;
  std::memset(out, 0, size);
  if (!text) return;
  iconv_t cd = iconv_open(PlatformCodePage(TV_CP_ANSI), "UTF-16LE");
  if (cd == reinterpret_cast<iconv_t>(-1) && errno == EINVAL) cd = iconv_open("UTF-8", "UTF-16LE");
  if (cd == reinterpret_cast<iconv_t>(-1)) return;
  const uint32_t length = OleStrLen(text);
  size_t used = 0;
  for (uint32_t i = 0; i < length;) {
    const size_t units =
        IsLeadSurrogate(text[i]) && i + 1 < length && IsTrailSurrogate(text[i + 1]) ? 2 : 1;
    char bytes[kMaxCharBytes];
    size_t n = ConvertChar(cd, text + i, units, bytes);
    if (n == 0) {
      bytes[0] = kUnknownChar;
      n = 1;
    }
    if (used + n > size - 1) break;
    std::memcpy(out + used, bytes, n);
    used += n;
    i += static_cast<uint32_t>(units);
  }
  iconv_close(cd);
}

}  // namespace tv::varioport
