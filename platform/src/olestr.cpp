// Owned, length-prefixed UTF-16 strings.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tv/export_guard.h"
#include "tv/platform.h"

namespace {
// The byte length sits in the four bytes before the units, and callers hold a pointer just past
// it.
constexpr size_t kPrefix = sizeof(uint32_t);

// Steps back to the start of the block malloc returned, which is what free must get.
uint32_t* Header(OleStr s) {
  return reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(s) - kPrefix);
}

// The string as NUL-terminated UTF-8 in out[cap]; bytes written, or -1.
int32_t Utf8Text(OleStr s, char* out, size_t cap) {
  // A high surrogate followed by a low one becomes one code point, and any other surrogate becomes
  // U+FFFD: D83D DE00 gives 0x1F600, written as the four bytes F0 9F 98 80.
  if (!out || cap == 0) return -1;
  size_t w = 0;
  const uint32_t n = OleStrLen(s);
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t c = s[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    char buf[4];
    size_t k;
    if (c < 0x80) {
      buf[0] = static_cast<char>(c);
      k = 1;
    } else if (c < 0x800) {
      buf[0] = static_cast<char>(0xC0 | (c >> 6));
      buf[1] = static_cast<char>(0x80 | (c & 0x3F));
      k = 2;
    } else if (c < 0x10000) {
      buf[0] = static_cast<char>(0xE0 | (c >> 12));
      buf[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      buf[2] = static_cast<char>(0x80 | (c & 0x3F));
      k = 3;
    } else {
      buf[0] = static_cast<char>(0xF0 | (c >> 18));
      buf[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      buf[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      buf[3] = static_cast<char>(0x80 | (c & 0x3F));
      k = 4;
    }
    // One byte is always kept for the NUL; on overflow out holds "" rather than a cut text.
    if (w + k + 1 > cap) {
      out[0] = 0;
      return -1;
    }
    std::memcpy(out + w, buf, k);
    w += k;
  }
  out[w] = 0;
  return static_cast<int32_t>(w);
}
}  // namespace

extern "C" OleStr OleStrAlloc(const uint16_t* units, uint32_t count) {
  return tv::Guarded(nullptr, [&]() -> OleStr {
    // Keeps the byte length, the prefix and the terminator within the 32-bit length field.
    if (count > (UINT32_MAX - kPrefix - 2) / 2) return nullptr;
    const size_t bytes = size_t{count} * 2;
    char* block = static_cast<char*>(std::malloc(kPrefix + bytes + 2));
    if (!block) return nullptr;
    const uint32_t len = static_cast<uint32_t>(bytes);
    std::memcpy(block, &len, kPrefix);
    OleStr s = reinterpret_cast<OleStr>(block + kPrefix);
    if (units) {
      std::memcpy(s, units, bytes);
    } else {
      std::memset(s, 0, bytes);
    }
    // The terminating zero unit lies outside the counted length.
    s[count] = 0;
    return s;
  });
}

extern "C" uint32_t OleStrLen(OleStr s) {
  // The stored length is in bytes, so it is halved to count code units.
  return tv::Guarded(0u, [&] { return s ? *Header(s) / 2 : 0; });
}

extern "C" void OleStrFree(OleStr s) {
  tv::Guarded([&] {
    if (s) std::free(Header(s));
  });
}

extern "C" OleStr OleStrFromAnsi(const char* text, uint32_t maxBytes) {
  return tv::Guarded(nullptr, [&] {
    // Null text still gets a real empty string, not null.
    if (!text) return OleStrAlloc(nullptr, 0);
    const size_t n = strnlen(text, maxBytes);
    std::vector<uint16_t> units(n + 1);
    const int32_t got = PlatformToUtf16(TV_CP_ANSI, text, n, units.data(), units.size());
    // The buffer holds any conversion: only a converter that could not be
    // made fails it.
    if (got < 0) return OleStr{nullptr};
    // Only the `got` converted units are copied; the extra unit of the buffer is not part of the
    // string.
    return OleStrAlloc(units.data(), static_cast<uint32_t>(got));
  });
}

extern "C" int32_t OleStrToUtf8(OleStr s, char* out, size_t cap) {
  return tv::Guarded(-1, [&] { return Utf8Text(s, out, cap); });
}
