/*
 * Converts text between UTF-8 and the store's ANSI code page. StoreText cuts the text at its first
 * NUL and converts it unless the code page is UTF-8 itself. It then shortens the result to whole
 * characters that fit within maxBytes. Utf8FromAnsi turns a fixed, possibly unterminated store
 * field back into UTF-8.
 */
#include "host/files/store_text.h"

#include <iconv.h>
#include <strings.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "tv/platform.h"

namespace tavrel {
namespace {

bool IsUtf8(const char* codePage) {
  return strcasecmp(codePage, "UTF-8") == 0 || strcasecmp(codePage, "UTF8") == 0;
}

// UTF-8 in the code page `to`; "" when the conversion cannot be opened.
std::string Converted(std::string_view utf8, const char* to) {
  // //TRANSLIT asks iconv for close replacements of characters the code page lacks.
  iconv_t cd = iconv_open((std::string(to) + "//TRANSLIT").c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string out;
  // Four bytes of output per input byte, plus 16; an E2BIG result only means the buffer filled,
  // and the loop appends it and goes on.
  std::vector<char> buf(utf8.size() * 4 + 16);
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  while (inLeft > 0) {
    char* dst = buf.data();
    size_t dstLeft = buf.size();
    const size_t r = iconv(cd, &in, &inLeft, &dst, &dstLeft);
    out.append(buf.data(), static_cast<size_t>(dst - buf.data()));
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      // A character the code page lacks or a cut sequence: '?' for its
      // first byte, then go on.
      out += '?';
      // Skipping a single byte means each byte of an unconvertible multi-byte character may add
      // its own '?'.
      ++in;
      --inLeft;
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::string StoreText(std::string_view utf8, size_t maxBytes) {
  // Everything from the first NUL on is dropped; text without a NUL is kept whole.
  const std::string_view text = utf8.substr(0, utf8.find('\0'));
  const char* page = PlatformCodePage(TV_CP_ANSI);
  std::string ansi = IsUtf8(page) ? std::string(text) : Converted(text, page);
  size_t kept = 0;
  while (kept < ansi.size()) {
    const size_t n =
        static_cast<size_t>(PlatformCharLength(TV_CP_ANSI, ansi.data() + kept, ansi.size() - kept));
    // Stops before a character that would pass the limit: with maxBytes 5 and two-byte characters,
    // 4 bytes are kept.
    if (kept + n > maxBytes) break;
    kept += n;
  }
  ansi.resize(kept);
  return ansi;
}

std::string Utf8FromAnsi(const char* ansi, size_t n) {
  // strnlen reads at most n bytes, so a field filled to its end without a terminator still ends
  // safely.
  const size_t len = strnlen(ansi, n);
  std::vector<char> out(len * 4 + 4);
  const int32_t w = PlatformToUtf8(TV_CP_ANSI, ansi, len, out.data(), out.size());
  // A negative result from the conversion gives an empty string.
  return w < 0 ? std::string() : std::string(out.data(), static_cast<size_t>(w));
}

}  // namespace tavrel
