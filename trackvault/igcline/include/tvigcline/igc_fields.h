// Fixed-width numeric fields of IGC records. A field is the bytes of a line
// from a start position, at most `width` of them, ending early at the end of
// the line or at a NUL byte. Its value is what the C library's atoi or atof
// gives for that text: the leading number, 0 when there is none.
#ifndef TVIGCLINE_IGC_FIELDS_H
#define TVIGCLINE_IGC_FIELDS_H

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tv::igc {

// The longest field of an IGC record that is converted.
constexpr size_t kMaxFieldWidth = 15;

// True when every byte of `text` is '0' to '9' (also for an empty text).
inline bool OnlyDigits(std::string_view text) {
  unsigned bad = 0;  // no branch per byte: the fixed fields of every B record pass here
  for (const char c : text) bad |= static_cast<unsigned char>(c - '0') > 9 ? 1u : 0u;
  return bad == 0;
}

// Value of a text of digits only (OnlyDigits), at most 18 of them.
inline int64_t DigitValue(std::string_view digits) {
  int64_t value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}

// The field of `line` at `pos` of at most `width` bytes (empty past the end).
std::string_view Field(std::string_view line, size_t pos, size_t width);
// atoi of the field (width at most kMaxFieldWidth; longer fields are cut).
int32_t FieldInt(std::string_view line, size_t pos, size_t width);
// atof of the field (width at most kMaxFieldWidth; longer fields are cut).
double FieldDouble(std::string_view line, size_t pos, size_t width);

}  // namespace tv::igc

#endif
