/*
 * Writes and reads the text forms of the host's XML files. Numbers are written with to_chars, and
 * times are built from a cached date text. Decimals and date-times are parsed through a fast exact
 * path, then a general one, and UTF-8 is escaped for XML. IsoTimeText and XmlDateTimeReader each
 * keep the last day they handled, so consecutive points on one date convert it once, and a new
 * date just recomputes it.
 */
#include "host/text/xml_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>

#include "tv/platform.h"

namespace tavrel {
namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// Two digits of 0..99.
char* Put2(char* p, int v) {
  p[0] = static_cast<char>('0' + v / 10);
  p[1] = static_cast<char>('0' + v % 10);
  return p + 2;
}

// Code point of the UTF-8 sequence at s[i] and its length in *n; -1 (n 1)
// for a byte that starts no valid, shortest sequence.
int32_t DecodeUtf8(std::string_view s, size_t i, size_t* n) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char c = b(0);
  *n = 1;
  if (c < 0x80) return c;
  size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
  if (len == 0 || c > 0xF4 || i + len > s.size()) return -1;
  // The lead byte keeps 5, 4 or 3 payload bits. For E2 82 AC, cp goes 0x2, then 0x82, then 0x20AC.
  int32_t cp = c & (0x3F >> (len - 1));
  for (size_t k = 1; k < len; ++k) {
    if ((b(k) & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (b(k) & 0x3F);
  }
  const int32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  // The least table rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800.
  if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  *n = len;
  return cp;
}

// The characters an XML 1.0 document may hold.
bool XmlAllows(int32_t cp) {
  return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
         (cp >= 0xE000 && cp <= 0xFFFD) || cp >= 0x10000;
}

bool IsXmlBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsXmlBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsXmlBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The unsigned number of exactly `digits` digits at s[at]; -1 when they are
// not all digits.
int Digits(std::string_view s, size_t at, size_t digits) {
  if (at + digits > s.size()) return -1;
  int v = 0;
  for (size_t i = at; i < at + digits; ++i) {
    if (s[i] < '0' || s[i] > '9') return -1;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

int DaysInMonth(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // month must be 1 to 12. Under the Gregorian rule, February 1900 has 28 days and February 2000
  // has 29.
  return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Seconds to add to local time for UTC from the zone at s[at] ("", "Z",
// "+hh:mm", "-hh:mm"); false for another text.
bool ZoneOffset(std::string_view s, size_t at, int64_t* offset) {
  *offset = 0;
  if (at == s.size()) return true;
  if (s[at] == 'Z') return at + 1 == s.size();
  if ((s[at] != '+' && s[at] != '-') || s.size() != at + 6 || s[at + 3] != ':') return false;
  const int h = Digits(s, at + 1, 2), m = Digits(s, at + 4, 2);
  if (h < 0 || h > 14 || m < 0 || m > 59) return false;
  *offset = (s[at] == '+' ? -1 : 1) * (h * 3600 + m * 60);
  return true;
}

// The powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr uint64_t kMaxExactInteger = uint64_t{1} << 53;
constexpr int kMaxPlainDigits = 19;  // fewer than 2^64 can hold

// A decimal as GPS files write them, -?d+(.d+)?, whose digits make an
// integer a double holds exactly and with at most 22 decimals: one exact
// quotient, rounded as from_chars rounds. False for any other text, which
// from_chars then reads.
bool ParsePlainDecimal(std::string_view s, double* value) {
  // Integers up to 2^53 and powers of ten up to 1e22 are exact doubles, so one division is
  // correctly rounded. For example, "47.123" becomes 47123 / 1e3.
  size_t i = 0;
  const bool negative = !s.empty() && s[0] == '-';
  if (negative) ++i;
  uint64_t digits = 0;
  int count = 0, decimals = 0, beforePoint = -1;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    // A point is accepted once and only after a digit, so ".5" and "1.2.3" fail here.
    if (c == '.' && beforePoint < 0 && count > 0) {
      beforePoint = count;
      continue;
    }
    // Capping at 19 digits keeps the value below 10^19, inside uint64_t.
    if (c < '0' || c > '9' || count == kMaxPlainDigits) return false;
    digits = digits * 10 + static_cast<uint64_t>(c - '0');
    ++count;
  }
  if (beforePoint >= 0) decimals = count - beforePoint;
  if (count == 0 || (beforePoint >= 0 && decimals == 0) || digits > kMaxExactInteger ||
      decimals >= static_cast<int>(std::size(kExactPowersOfTen))) {
    return false;
  }
  const double v = static_cast<double>(digits) / kExactPowersOfTen[decimals];
  *value = negative ? -v : v;
  return true;
}

}  // namespace

bool ParseXmlDecimal(std::string_view text, double* value) {
  std::string_view s = Trimmed(text);
  // from_chars takes no leading plus, so one is dropped. Checking the next character keeps "+-5"
  // from turning into "-5".
  if (s.size() > 1 && s[0] == '+' && s[1] != '-') s.remove_prefix(1);
  if (ParsePlainDecimal(s, value)) return true;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), *value);
  // from_chars also reads exponents, "inf" and "nan". isfinite refuses the last two, and the whole
  // text must be consumed.
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(*value);
}

bool XmlDateTimeReader::Parse(std::string_view text, int64_t* unixSeconds) {
  const std::string_view s = Trimmed(text);
  // YYYY-MM-DDThh:mm:ss
  //     4  7  10 13 16
  const int y = Digits(s, 0, 4), mo = Digits(s, 5, 2), d = Digits(s, 8, 2);
  const int h = Digits(s, 11, 2), mi = Digits(s, 14, 2), sec = Digits(s, 17, 2);
  // On a short text Digits returns -1, so these checks fail before s[4] or s[16] is read. Hour 24
  // and second 60 pass here.
  if (y < 0 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 24 || mi < 0 || mi > 59 ||
      sec < 0 || sec > 60 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' ||
      s[16] != ':') {
    return false;
  }
  size_t at = 19;
  if (at < s.size() && s[at] == '.') {
    // Fraction digits are skipped, not rounded, and a point needs at least one digit after it.
    const size_t first = ++at;
    while (at < s.size() && s[at] >= '0' && s[at] <= '9') ++at;
    if (at == first) return false;
  }
  int64_t offset = 0;
  if (!ZoneOffset(s, at, &offset)) return false;
  // 24:00:00 is accepted and gives the next day's midnight.
  if (h == 24 && (mi != 0 || sec != 0)) return false;
  // The month length and the day number are checked and computed only for a new date text; a
  // repeated date reuses day_.
  if (std::memcmp(s.data(), date_, kDateChars) != 0) {
    if (d > DaysInMonth(y, mo)) return false;
    day_ = PlatformDaysFromCivil(y, mo, d);
    std::memcpy(date_, s.data(), kDateChars);
  }
  *unixSeconds = day_ * kSecondsPerDay + h * 3600 + mi * 60 + sec + offset;
  return true;
}

char* PutFixed(char* p, double v, int decimals) {
  return std::to_chars(p, p + kMaxNumberChars, v, std::chars_format::fixed, decimals).ptr;
}

char* PutShortest(char* p, float v) {
  return std::to_chars(p, p + kMaxNumberChars, v, std::chars_format::fixed).ptr;
}

char* IsoTimeText::Put(char* p, int64_t unixSeconds) {
  // Division truncates toward zero, so negative times move back one day: -1 gives day -1 and
  // second 86399, which is 1969-12-31T23:59:59Z.
  int64_t day = unixSeconds / kSecondsPerDay;
  int64_t second = unixSeconds % kSecondsPerDay;
  if (second < 0) {
    second += kSecondsPerDay;
    --day;
  }
  if (day != day_) {
    int32_t y = 0, m = 0, d = 0;
    PlatformCivilFromDays(day, &y, &m, &d);
    char* q = Put2(Put2(date_, y / 100 % 100), y % 100);
    *q++ = '-';
    q = Put2(q, m);
    *q++ = '-';
    q = Put2(q, d);
    *q = 'T';
    day_ = day;
  }
  // The caller's buffer needs kChars bytes: 11 for the date, 8 for the time and 1 for the Z. No
  // NUL is written.
  std::memcpy(p, date_, sizeof date_);
  p += sizeof date_;
  const int s = static_cast<int>(second);
  p = Put2(p, s / 3600);
  *p++ = ':';
  p = Put2(p, s / 60 % 60);
  *p++ = ':';
  p = Put2(p, s % 60);
  *p++ = 'Z';
  return p;
}

std::string XmlEscaped(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0, n = 1; i < utf8.size(); i += n) {
    const int32_t cp = DecodeUtf8(utf8, i, &n);
    switch (cp) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      case -1:
        out += kReplacement;
        break;
      default:
        // Characters XML does not allow, such as U+0001, are dropped with nothing in their place.
        if (XmlAllows(cp)) out.append(utf8.substr(i, n));
    }
  }
  return out;
}

}  // namespace tavrel
