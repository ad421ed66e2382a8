// Field conversions: plain digit fields take a fast path whose result equals
// the standard conversion exactly (a whole number of at most 15 digits is
// exact in a double); every other field is handed to atoi or atof.
#include "tvigcline/igc_fields.h"

#include <cstdlib>
#include <cstring>

namespace tv::igc {

namespace {

// True when the field is a plain number: digits only, at least one.
bool PlainNumber(std::string_view field) {
  return !field.empty() && OnlyDigits(field);
}

// The field as a NUL-terminated string in `buf`.
const char* Terminated(std::string_view field, char (&buf)[kMaxFieldWidth + 1]) {
  if (!field.empty()) std::memcpy(buf, field.data(), field.size());
  buf[field.size()] = '\0';
  return buf;
}

}  // namespace

std::string_view Field(std::string_view line, size_t pos, size_t width) {
  if (pos >= line.size()) return {};
  std::string_view field = line.substr(pos, width);
  const size_t nul = field.find('\0');
  return nul == std::string_view::npos ? field : field.substr(0, nul);
}

int32_t FieldInt(std::string_view line, size_t pos, size_t width) {
  std::string_view field = Field(line, pos, width > kMaxFieldWidth ? kMaxFieldWidth : width);
  if (field.size() <= 9 && PlainNumber(field)) {  // nine digits always fit an int32_t
    return static_cast<int32_t>(DigitValue(field));
  }
  char buf[kMaxFieldWidth + 1];
  // strtol rather than atoi: the same number for every text that fits, and
  // no undefined result for one that does not.
  const long value = std::strtol(Terminated(field, buf), nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

double FieldDouble(std::string_view line, size_t pos, size_t width) {
  std::string_view field = Field(line, pos, width > kMaxFieldWidth ? kMaxFieldWidth : width);
  if (PlainNumber(field)) return static_cast<double>(DigitValue(field));
  char buf[kMaxFieldWidth + 1];
  return std::atof(Terminated(field, buf));
}

}  // namespace tv::igc
