// Texts of JSON values for the host's machine-readable output.
#ifndef TAVREL_JSON_TEXT_H
#define TAVREL_JSON_TEXT_H

#include <cstdint>
#include <string>

namespace tavrel {

// A JSON string of the bytes of s, quoted and escaped so that it holds no
// control character and no line end. Valid UTF-8 passes through; a byte that
// is not part of a valid UTF-8 sequence becomes U+FFFD, since JSON text is
// UTF-8 (file names are bytes, and may be in another encoding).
std::string JsonString(const std::string& s);

// The shortest text that reads back as the same double; null when the value
// is not a finite number, which JSON cannot hold.
std::string JsonNumber(double value);

// A Unix UTC time (seconds) as an ISO 8601 string, "2026-07-14T10:30:00Z".
std::string JsonUtc(int64_t unix_seconds);

}  // namespace tavrel

#endif
