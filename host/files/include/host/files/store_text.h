// Texts between the host's UTF-8 and the store, which keeps names, ids and
// comments in the ANSI code page within fixed byte limits.
#ifndef TAVREL_STORE_TEXT_H
#define TAVREL_STORE_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

namespace tavrel {

// Bytes the store keeps of a text field.
constexpr size_t kNameBytes = 22;       // track names, waypoint and route point ids
constexpr size_t kCommentBytes = 62;    // waypoint and route point comments
constexpr size_t kRouteNameBytes = 62;  // route names

// UTF-8 text in the ANSI code page (characters it lacks as near as the
// conversion gets, else '?'), cut at a character boundary to at most
// maxBytes, so that the store does not cut a character in two.
std::string StoreText(std::string_view utf8, size_t maxBytes);

// Text of the ANSI code page, up to its first NUL and at most n bytes, as
// UTF-8 (bytes the code page cannot map as U+FFFD).
std::string Utf8FromAnsi(const char* ansi, size_t n);

}  // namespace tavrel

#endif
