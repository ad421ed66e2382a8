/*
 * Parses option values with std::from_chars, requiring the whole text to be a finite or in-range
 * number, and splits text on a separator.
 */
#include "option_numbers.h"

#include <charconv>
#include <cmath>

namespace tavrel {
namespace {

// from_chars takes no plus sign; a plus before a digit or point is dropped.
std::string_view WithoutPlus(std::string_view text) {
  // For example '+5' becomes '5', while '+-5', '++5' and a lone '+' are left as they are and fail.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  return text;
}

}  // namespace

bool ParseNumber(std::string_view text, double* value) {
  text = WithoutPlus(text);
  double v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // Trailing text fails, since '12m' stops at 'm'. inf and nan parse but are not finite.
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() ||
      !std::isfinite(v)) {
    return false;
  }
  *value = v;
  return true;
}

bool ParseNumber(std::string_view text, long min, long max, long* value) {
  text = WithoutPlus(text);
  long v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // Values out of range fail the same way as text that is not a number.
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || v < min ||
      v > max) {
    return false;
  }
  *value = v;
  return true;
}

std::vector<std::string_view> SplitFields(std::string_view text, char separator) {
  std::vector<std::string_view> fields;
  for (size_t at = 0;;) {
    const size_t end = text.find(separator, at);
    // Empty fields are kept: 'a,,b' gives three fields, and '' gives one empty field.
    fields.push_back(text.substr(at, end == std::string_view::npos ? end : end - at));
    if (end == std::string_view::npos) return fields;
    at = end + 1;
  }
}

}  // namespace tavrel
