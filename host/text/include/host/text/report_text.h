// Texts of numbers, times and library strings for the host's reports; all
// times are Unix UTC seconds.
#ifndef TAVREL_REPORT_TEXT_H
#define TAVREL_REPORT_TEXT_H

#include <cstdint>
#include <string>

#include "tv/platform.h"

namespace tavrel {

// Shortest text that reads back as the same double, or fixed decimals when
// decimals >= 0; a point as the decimal separator whatever the locale.
std::string Number(double value, int decimals = -1);

// The UTC time formatted by strftime's `format` ("?" if it has no date).
std::string UtcText(int64_t unix_seconds, const char* format = "%Y-%m-%d %H:%M:%S");
// "HH:MM:SS" of a Unix UTC time.
inline std::string ClockText(int64_t unix_seconds) {
  return UtcText(unix_seconds, "%H:%M:%S");
}
// "H:MM:SS" of a span of seconds, with a minus sign when negative.
std::string DurationText(int64_t seconds);

// A string a library handed out, as UTF-8 ("" when it does not convert);
// frees the string.
std::string TakeUtf8(OleStr s);

}  // namespace tavrel

#endif
