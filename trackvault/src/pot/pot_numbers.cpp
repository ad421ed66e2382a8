#include "pot/pot_numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace tv {
namespace {

bool IsBlank(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view SkipBlanks(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  return text.substr(i);
}

// True when the exponent of a number text that overflowed or underflowed is
// negative, i.e. the value is too small rather than too large.
bool HasNegativeExponent(std::string_view text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if ((text[i] == 'e' || text[i] == 'E') && text[i + 1] == '-') return true;
  }
  return false;
}

}  // namespace

int32_t PotInteger(std::string_view text) {
  text = SkipBlanks(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > int64_t{1} << 32) break;  // already beyond every int32
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// A number of at most 18 digits and nothing that makes it a decimal
// fraction or an exponent is read as an integer: exact, and much quicker
// than the general reader. False when the text needs the general reader.
bool PlainInteger(std::string_view text, double* value) {
  size_t i = (!text.empty() && text[0] == '-') ? 1 : 0;
  const size_t digitsStart = i;
  int64_t v = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - digitsStart < 18) {
    v = v * 10 + (text[i] - '0');
    ++i;
  }
  if (i == digitsStart) return false;
  if (i < text.size()) {
    const char c = text[i];
    if ((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E') return false;
  }
  *value = digitsStart == 1 ? -static_cast<double>(v) : static_cast<double>(v);
  return true;
}

double PotDecimal(std::string_view text) {
  text = SkipBlanks(text);
  if (!text.empty() && text[0] == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text[0] == '-') return 0.0;  // "+-1" is no number
  }
  double value = 0.0;
  if (PlainInteger(text, &value)) return value;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view number(text.data(), static_cast<size_t>(end - text.data()));
    if (HasNegativeExponent(number)) return negative ? -0.0 : 0.0;
    return negative ? -HUGE_VAL : HUGE_VAL;
  }
  return ec == std::errc() ? value : 0.0;
}

int32_t TruncateToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

}  // namespace tv
