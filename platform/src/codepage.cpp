// ANSI and OEM code pages: the LC_CTYPE locale's character set unless the
// host names one, UTF-8 in the C/POSIX locale. Conversions use iconv.
#include <errno.h>
#include <iconv.h>
#include <langinfo.h>

#include <array>
#include <cstring>
#include <string>

#include "tv/export_guard.h"
#include "tv/platform.h"

namespace {

struct CodePage {
  std::string explicitName;  // empty: follow the locale
  std::string resolved;
};

std::array<CodePage, 2> g_pages;

bool Valid(int32_t which) {
  return which == TV_CP_ANSI || which == TV_CP_OEM;
}

bool IsUtf8(const std::string& name) {
  return name == "UTF-8" || name == "utf-8" || name == "UTF8" || name == "utf8";
}

const std::string& Resolve(int32_t which) {
  CodePage& cp = g_pages[Valid(which) ? which : 0];
  if (!cp.explicitName.empty()) {
    cp.resolved = cp.explicitName;
  } else {
    const char* set = nl_langinfo(CODESET);
    // The C/POSIX locale reports plain ASCII; its text is taken as UTF-8.
    if (!set || !*set || std::strcmp(set, "ANSI_X3.4-1968") == 0 ||
        std::strcmp(set, "ASCII") == 0) {
      cp.resolved = "UTF-8";
    } else {
      cp.resolved = set;
    }
  }
  return cp.resolved;
}

int32_t Utf8Length(const unsigned char* p, size_t avail) {
  const unsigned char c = p[0];
  int32_t len;
  uint32_t min;
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) {
    len = 2;
    min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3;
    min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4;
    min = 0x10000;
  } else {
    return 1;
  }
  if (avail < static_cast<size_t>(len)) return 1;
  uint32_t cp = c & (0x7F >> len);
  for (int32_t i = 1; i < len; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 1;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return 1;
  return len;
}

// Converts with iconv, replacing what cannot be converted by U+FFFD in the
// target encoding (`replacement`). Returns bytes written or -1 if out is full.
int32_t Convert(int32_t which, const char* to, const char* in, size_t n, char* out, size_t cap,
                const char* replacement, size_t replacementLen) {
  if (!in || !out) return -1;
  iconv_t cd = iconv_open(to, Resolve(which).c_str());
  // A locale whose character set iconv lacks is read as UTF-8; a converter
  // that could not be made (no memory) fails the conversion.
  if (cd == reinterpret_cast<iconv_t>(-1) && errno == EINVAL) cd = iconv_open(to, "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return -1;
  char* src = const_cast<char*>(in);
  size_t srcLeft = n;
  char* dst = out;
  size_t dstLeft = cap;
  int32_t result = 0;
  while (srcLeft > 0) {
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      result = -1;
      break;
    }
    // EILSEQ or EINVAL: one byte that does not convert becomes U+FFFD.
    if (dstLeft < replacementLen) {
      result = -1;
      break;
    }
    std::memcpy(dst, replacement, replacementLen);
    dst += replacementLen;
    dstLeft -= replacementLen;
    ++src;
    --srcLeft;
  }
  iconv_close(cd);
  return result < 0 ? -1 : static_cast<int32_t>(cap - dstLeft);
}

// Bytes of the character at p (see PlatformCharLength).
int32_t CharLength(int32_t which, const char* p, size_t avail) {
  if (!p || avail == 0) return 1;
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  if (u[0] < 0x80) return 1;
  const std::string& name = Resolve(which);
  if (IsUtf8(name)) return Utf8Length(u, avail);
  if (avail < 2) return 1;
  // A lead byte alone is an incomplete character; with its trail byte it
  // converts to exactly one character.
  iconv_t cd = iconv_open("UTF-16LE", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return 1;
  int32_t len = 1;
  char one[8];
  char* src = const_cast<char*>(p);
  size_t srcLeft = 1;
  char* dst = one;
  size_t dstLeft = sizeof one;
  if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) && errno == EINVAL) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    src = const_cast<char*>(p);
    srcLeft = 2;
    dst = one;
    dstLeft = sizeof one;
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1) && srcLeft == 0)
      len = 2;
  }
  iconv_close(cd);
  return len;
}

}  // namespace

extern "C" int32_t PlatformSetCodePage(int32_t which, const char* name) {
  return tv::Guarded(0, [&] {
    if (!Valid(which)) return 0;
    if (!name || !*name) {
      g_pages[which].explicitName.clear();
      return 1;
    }
    iconv_t cd = iconv_open("UTF-16LE", name);
    if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
    iconv_close(cd);
    g_pages[which].explicitName = name;
    return 1;
  });
}

extern "C" const char* PlatformCodePage(int32_t which) {
  return tv::Guarded("", [&] { return Resolve(which).c_str(); });
}

extern "C" int32_t PlatformCharLength(int32_t which, const char* p, size_t avail) {
  return tv::Guarded(1, [&] { return CharLength(which, p, avail); });
}

extern "C" int32_t PlatformToUtf16(int32_t which, const char* in, size_t n, uint16_t* out,
                                   size_t cap) {
  static const char kReplacement[2] = {static_cast<char>(0xFD), static_cast<char>(0xFF)};
  return tv::Guarded(-1, [&] {
    int32_t bytes =
        Convert(which, "UTF-16LE", in, n, reinterpret_cast<char*>(out), cap * 2, kReplacement, 2);
    return bytes < 0 ? -1 : bytes / 2;
  });
}

extern "C" int32_t PlatformToUtf8(int32_t which, const char* in, size_t n, char* out, size_t cap) {
  return tv::Guarded(-1,
                     [&] { return Convert(which, "UTF-8", in, n, out, cap, "\xEF\xBF\xBD", 3); });
}
