// Fixed-width numeric fields of IGC records. A field is the bytes of a line
// from a start position, at most `width` of them, ending early at the end of
// the line or at a NUL byte. Its value is what the C library's atoi or atof
// gives for that text: the leading number, 0 when there is none.
#ifndef TRACKVAULT_IGC_IGC_FIELDS_H
#define TRACKVAULT_IGC_IGC_FIELDS_H

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tv::igc {

// The longest field of an IGC record that is converted.
constexpr size_t kMaxFieldWidth = 15;

// The field of `line` at `pos` of at most `width` bytes (empty past the end).
std::string_view Field(std::string_view line, size_t pos, size_t width);
// True when the field has exactly `width` bytes, all of them '0' to '9'.
bool AllDigits(std::string_view line, size_t pos, size_t width);
// atoi of the field (width at most kMaxFieldWidth; longer fields are cut).
int32_t FieldInt(std::string_view line, size_t pos, size_t width);
// atof of the field (width at most kMaxFieldWidth; longer fields are cut).
double FieldDouble(std::string_view line, size_t pos, size_t width);

}  // namespace tv::igc

#endif
