// Number texts byte-identical to the C library's printf forms in the C
// locale, written straight into a caller's buffer: "%0Nd" / "%Nd" and
// "%.Nf" / "%W.Nf". The fixed-point form is exact (the binary value is
// rounded half to even at the last decimal, as printf does), not a
// multiply-and-round approximation.
#ifndef TRACKVAULT_TEXTOUT_NUMBER_TEXT_H
#define TRACKVAULT_TEXTOUT_NUMBER_TEXT_H

#include <cstddef>
#include <cstdint>

namespace tv {

// Longest text of FormatFixed: sign, 309 integer digits, point, 17 decimals.
constexpr size_t kFixedTextMax = 352;
// Most decimals FormatFixed takes.
constexpr int kFixedMaxDecimals = 17;

// Writes v as "%.<decimals>f" (decimals 0 to kFixedMaxDecimals) into
// out[kFixedTextMax]; returns the bytes written (no NUL). NaN and infinities
// come out as printf writes them ("nan", "-inf").
size_t FormatFixed(char* out, double v, int decimals);

// As FormatFixed, right-aligned in at least `width` bytes padded with
// spaces ("%<width>.<decimals>f"); out needs kFixedTextMax + width bytes.
size_t FormatFixedWidth(char* out, double v, int width, int decimals);

// Writes v as "%0<width>d" (zeroPad) or "%<width>d"; width at most 20.
// out needs 32 bytes. Returns the bytes written (no NUL).
size_t FormatInt(char* out, int64_t v, int width = 0, bool zeroPad = false);

}  // namespace tv

#endif
