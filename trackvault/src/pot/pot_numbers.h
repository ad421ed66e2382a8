// Number readers of the POT format: the C library's atoi / atof forms
// (leading blanks, a sign, then the longest number that fits), read without
// regard to the locale and never failing: text that is no number gives 0.
#ifndef TRACKVAULT_POT_POT_NUMBERS_H
#define TRACKVAULT_POT_POT_NUMBERS_H

#include <cstdint>
#include <string_view>

namespace tv {

// Integer at the start of text; values beyond 32 bits saturate.
int32_t PotInteger(std::string_view text);
// Decimal number at the start of text ("12", "-3.5", "1e3"); 0.0 when none.
double PotDecimal(std::string_view text);
// v truncated toward zero to an int32; NaN gives 0, values beyond the range
// saturate (a plain cast is undefined there).
int32_t TruncateToInt(double v);

}  // namespace tv

#endif
