/*
 * Builds JSON texts: quoted strings escaped byte by byte, finite numbers through Number with null
 * for the rest, and times through UtcText in ISO 8601 form.
 */
#include "host/text/json_text.h"

#include <cmath>
#include <cstdio>

#include "host/text/report_text.h"

namespace tavrel {
namespace {

constexpr const char* kReplacement = "\\ufffd";

// Length of the valid UTF-8 sequence at s[i], or 0 when there is none:
// shortest form only, no surrogates, nothing above U+10FFFF.
size_t Utf8Length(const std::string& s, size_t i) {
  const auto byte = [&s](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // bounds of the second byte
  // Lead bytes C0, C1 and F5 and above, and stray continuation bytes, all give 0. The narrower
  // second-byte bounds after E0, ED, F0 and F4 reject overlong forms, surrogates and code points
  // above U+10FFFF.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + n > s.size() || byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (size_t k = 2; k < n; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return n;
}

}  // namespace

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      const size_t n = Utf8Length(s, i);
      if (n == 0) {
        // Only one byte is consumed, so a cut-short two-byte sequence gives two replacements.
        out += kReplacement;
        ++i;
      } else {
        out.append(s, i, n);
        i += n;
      }
      continue;
    }
    ++i;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string JsonNumber(double value) {
  return std::isfinite(value) ? Number(value) : "null";
}

std::string JsonUtc(int64_t unix_seconds) {
  return JsonString(UtcText(unix_seconds, "%Y-%m-%dT%H:%M:%SZ"));
}

}  // namespace tavrel
