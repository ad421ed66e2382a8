// Texts of times for the host's reports; all times are Unix UTC seconds.
#ifndef TAVREL_TIME_TEXT_H
#define TAVREL_TIME_TEXT_H

#include <cstdint>
#include <string>

namespace tavrel {

// The UTC time formatted by strftime's `format` ("?" if it has no date).
std::string UtcText(int64_t unix_seconds, const char* format = "%Y-%m-%d %H:%M:%S");
// "HH:MM:SS" of a Unix UTC time.
inline std::string ClockText(int64_t unix_seconds) {
  return UtcText(unix_seconds, "%H:%M:%S");
}
// "H:MM:SS" of a span of seconds, with a minus sign when negative.
std::string DurationText(int64_t seconds);

}  // namespace tavrel

#endif
