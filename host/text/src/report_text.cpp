/*
 * Formats numbers, UTC times and durations as report text, and converts library strings to UTF-8.
 */
#include "host/text/report_text.h"

#include <time.h>

#include <charconv>
#include <cstdio>
#include <ctime>

namespace tavrel {

std::string Number(double value, int decimals) {
  char buf[64];
  // to_chars ignores the locale, so the decimal separator is always a point. Without decimals it
  // writes the shortest text that reads back as the same value.
  const auto r = decimals < 0 ? std::to_chars(buf, buf + sizeof buf, value)
                              : std::to_chars(buf, buf + sizeof buf, value,
                                              std::chars_format::fixed, decimals);
  return std::string(buf, r.ptr);
}

std::string UtcText(int64_t unix_seconds, const char* format) {
  const time_t t = static_cast<time_t>(unix_seconds);
  struct tm tmv;
  char buf[64] = "?";
  // buf keeps "?" when gmtime_r fails, and becomes empty when strftime's output does not fit or is
  // empty.
  if (gmtime_r(&t, &tmv) && std::strftime(buf, sizeof buf, format, &tmv) == 0) buf[0] = 0;
  return buf;
}

std::string DurationText(int64_t seconds) {
  char buf[32];
  // The sign is printed separately from the magnitude: -3725 gives "-1:02:05".
  const int64_t s = seconds < 0 ? -seconds : seconds;
  std::snprintf(buf, sizeof buf, "%s%lld:%02lld:%02lld", seconds < 0 ? "-" : "",
                static_cast<long long>(s / 3600), static_cast<long long>(s / 60 % 60),
                static_cast<long long>(s % 60));
  return buf;
}

std::string TakeUtf8(OleStr s) {
  char buf[512];
  const int32_t n = OleStrToUtf8(s, buf, sizeof buf);
  // s is freed whether or not the conversion succeeds.
  OleStrFree(s);
  return n < 0 ? std::string() : std::string(buf, static_cast<size_t>(n));
}

}  // namespace tavrel
