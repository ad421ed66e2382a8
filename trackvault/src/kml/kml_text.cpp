#include "kml/kml_text.h"

#include <vector>

#include "tv/platform.h"

namespace tv {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

bool AllowedControl(unsigned char c) {
  return c == '\t' || c == '\n' || c == '\r';
}

// UTF-8 text of the OEM bytes; every byte the code page cannot map is U+FFFD.
std::string ToUtf8(std::string_view text) {
  // No code page needs more than three UTF-8 bytes per byte it reads.
  std::vector<char> buffer(text.size() * 3 + 16);
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int32_t n =
        PlatformToUtf8(TV_CP_OEM, text.data(), text.size(), buffer.data(), buffer.size());
    if (n >= 0) return std::string(buffer.data(), static_cast<size_t>(n));
    buffer.resize(buffer.size() * 2);
  }
  return std::string();
}

}  // namespace

void AppendKmlText(std::string& out, std::string_view text, bool attribute) {
  const std::string utf8 = ToUtf8(text);
  for (size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '"' && attribute) {
      out += "&quot;";
    } else if (c < 0x20 && !AllowedControl(c)) {
      out += kReplacement;
    } else if (c == 0xEF && i + 2 < utf8.size() && utf8[i + 1] == '\xBF' &&
               (utf8[i + 2] == '\xBE' || utf8[i + 2] == '\xBF')) {
      out += kReplacement;  // U+FFFE and U+FFFF are no XML characters
      i += 2;
    } else {
      out += static_cast<char>(c);
    }
  }
}

}  // namespace tv
