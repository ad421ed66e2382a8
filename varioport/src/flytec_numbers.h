// The standard text-to-number conversions the answer parsers use, without
// their undefined results: the leading number of a text, 0 when it has none.
#ifndef VARIOPORT_FLYTEC_NUMBERS_H
#define VARIOPORT_FLYTEC_NUMBERS_H

#include <cstdint>
#include <cstdlib>

namespace tv::varioport {

// What atoi gives for `text`, held to the 32-bit range.
inline int32_t TextInt(const char* text) {
  const long value = std::strtol(text, nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// What atof gives for `text`.
inline double TextDouble(const char* text) {
  return std::strtod(text, nullptr);
}

}  // namespace tv::varioport

#endif
