#include "textout/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace tv {
namespace {

constexpr uint64_t kPow10[kFixedMaxDecimals + 1] = {1ULL,
                                                    10ULL,
                                                    100ULL,
                                                    1000ULL,
                                                    10000ULL,
                                                    100000ULL,
                                                    1000000ULL,
                                                    10000000ULL,
                                                    100000000ULL,
                                                    1000000000ULL,
                                                    10000000000ULL,
                                                    100000000000ULL,
                                                    1000000000000ULL,
                                                    10000000000000ULL,
                                                    100000000000000ULL,
                                                    1000000000000000ULL,
                                                    10000000000000000ULL,
                                                    100000000000000000ULL};

// The largest scaled value the fast path prints (it keeps q in 63 bits).
constexpr uint64_t kFastLimit = 1ULL << 63;

__extension__ typedef unsigned __int128 U128;  // GCC and clang both have it

// "00" to "99": two digits per division when writing a number.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

int CountDigits(uint64_t v) {
  int n = 1;
  while (v >= 10000) {
    v /= 10000;
    n += 4;
  }
  if (v >= 1000) return n + 3;
  if (v >= 100) return n + 2;
  if (v >= 10) return n + 1;
  return n;
}

// Writes the two digits of pair (0 to 99) at p.
inline void WritePair(char* p, uint32_t pair) {
  std::memcpy(p, kDigitPairs + pair * 2, 2);
}

// Writes the last n decimal digits of v (zero-padded) into out[0, n). The
// digits below 2^32 are split off with 32-bit arithmetic, which is cheaper.
void WriteDigitsBackwards(char* out, uint64_t v, int n) {
  char* p = out + n;
  while (n >= 2 && v > UINT32_MAX) {
    p -= 2;
    WritePair(p, static_cast<uint32_t>(v % 100));
    v /= 100;
    n -= 2;
  }
  if (v > UINT32_MAX) v %= 10;  // at most one digit is left to write
  uint32_t w = static_cast<uint32_t>(v);
  while (n >= 2) {
    p -= 2;
    WritePair(p, w % 100);
    w /= 100;
    n -= 2;
  }
  if (n == 1) *--p = static_cast<char>('0' + w % 10);
}

// Writes the decimal digits of v (at least minDigits, zero-padded) at out;
// returns their count.
size_t WriteDigits(char* out, uint64_t v, int minDigits) {
  int n = CountDigits(v);
  if (n < minDigits) n = minDigits;
  WriteDigitsBackwards(out, v, n);
  return static_cast<size_t>(n);
}

// Rounds m * 2^e * 10^decimals to an integer, ties to even, into *q.
// False when the result does not fit the fast path.
bool ScaledRound(uint64_t m, int e, int decimals, uint64_t* q) {
  const U128 n = static_cast<U128>(m) * kPow10[decimals];  // < 2^113
  U128 r;
  if (e >= 0) {
    if (e >= 63 || (n >> (63 - e)) != 0) return false;
    r = n << e;
  } else {
    const int k = -e;
    if (k >= 120) {
      r = 0;  // n / 2^k < 2^-6: rounds to zero
    } else {
      r = n >> k;
      const U128 rem = n - (r << k);
      const U128 half = static_cast<U128>(1) << (k - 1);
      if (rem > half || (rem == half && (r & 1) != 0)) ++r;
    }
  }
  if (r >= kFastLimit) return false;
  *q = static_cast<uint64_t>(r);
  return true;
}

// q / 10^decimals and q % 10^decimals, with constant divisors (multiplies)
// for the decimal counts the file formats use most.
void SplitScaled(uint64_t q, int decimals, uint64_t* whole, uint64_t* fraction) {
  switch (decimals) {
    case 6:
      *whole = q / 1000000;
      *fraction = q % 1000000;
      return;
    case 9:
      *whole = q / 1000000000;
      *fraction = q % 1000000000;
      return;
    default:
      *whole = q / kPow10[decimals];
      *fraction = q % kPow10[decimals];
  }
}

size_t FormatFixedSlow(char* out, double v, int decimals) {
  const int n = std::snprintf(out, kFixedTextMax, "%.*f", decimals, v);
  if (n < 0) return 0;
  // A host locale with a decimal comma must not change the file format.
  for (int i = 0; i < n; ++i) {
    if (out[i] == ',') out[i] = '.';
  }
  return static_cast<size_t>(n) < kFixedTextMax ? static_cast<size_t>(n) : kFixedTextMax - 1;
}

}  // namespace

size_t FormatFixed(char* out, double v, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > kFixedMaxDecimals) decimals = kFixedMaxDecimals;
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  const bool negative = (bits >> 63) != 0;
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const uint64_t fraction = bits & ((1ULL << 52) - 1);
  if (biased == 0x7FF) return FormatFixedSlow(out, v, decimals);
  const uint64_t m = biased == 0 ? fraction : (fraction | (1ULL << 52));
  const int e = biased == 0 ? -1074 : biased - 1075;
  uint64_t q;
  if (!ScaledRound(m, e, decimals, &q)) return FormatFixedSlow(out, v, decimals);
  uint64_t whole, decimalDigits;
  SplitScaled(q, decimals, &whole, &decimalDigits);
  size_t len = 0;
  if (negative) out[len++] = '-';
  len += WriteDigits(out + len, whole, 1);
  if (decimals > 0) {
    out[len++] = '.';
    WriteDigitsBackwards(out + len, decimalDigits, decimals);
    len += static_cast<size_t>(decimals);
  }
  return len;
}

size_t FormatFixedWidth(char* out, double v, int width, int decimals) {
  const size_t len = FormatFixed(out, v, decimals);
  if (width <= 0 || len >= static_cast<size_t>(width)) return len;
  const size_t pad = static_cast<size_t>(width) - len;
  std::memmove(out + pad, out, len);
  std::memset(out, ' ', pad);
  return static_cast<size_t>(width);
}

size_t FormatInt(char* out, int64_t v, int width, bool zeroPad) {
  const bool negative = v < 0;
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  if (width > 20) width = 20;
  char digits[24];
  const int n = static_cast<int>(WriteDigits(digits, magnitude, 1));
  const int body = n + (negative ? 1 : 0);
  const int pad = width > body ? width - body : 0;
  size_t len = 0;
  if (!zeroPad) {
    std::memset(out, ' ', static_cast<size_t>(pad));
    len += static_cast<size_t>(pad);
  }
  if (negative) out[len++] = '-';
  if (zeroPad) {
    std::memset(out + len, '0', static_cast<size_t>(pad));
    len += static_cast<size_t>(pad);
  }
  std::memcpy(out + len, digits, static_cast<size_t>(n));
  return len + static_cast<size_t>(n);
}

}  // namespace tv
