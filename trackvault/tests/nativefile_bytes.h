// Builds native track file images byte by byte in the tests, independently of
// the writer under test.
#ifndef TRACKVAULT_NATIVEFILE_BYTES_H
#define TRACKVAULT_NATIVEFILE_BYTES_H

#include <cstdint>
#include <cstring>
#include <string>

struct Bytes {
  std::string b;
  template <typename T>
  Bytes& put(T v) {
    char raw[sizeof v];
    std::memcpy(raw, &v, sizeof v);
    b.append(raw, sizeof v);
    return *this;
  }
  // A text field of `size` bytes: the text, then zeros (no terminator when
  // the text fills the field).
  Bytes& text(const std::string& s, size_t size) {
    std::string f = s.substr(0, size);
    f.resize(size, '\0');
    b += f;
    return *this;
  }
  Bytes& zeros(size_t n) {
    b.append(n, '\0');
    return *this;
  }
  Bytes& raw(const std::string& s) {
    b += s;
    return *this;
  }
  uint32_t size() const { return static_cast<uint32_t>(b.size()); }
};

// A 108-byte header.
inline Bytes Header(int32_t version, uint32_t tracks, uint32_t waypoints, uint32_t routes,
                    int32_t timezone, const std::string& magic = "TAVREL") {
  Bytes h;
  h.text(magic, 16).put(version).put(tracks).put(waypoints).put(routes).zeros(72).put(timezone);
  return h;
}

// A file of a header and three sections laid one after the other.
inline std::string File(int32_t version, const Bytes& tracks, const Bytes& waypoints,
                        const Bytes& routes, int32_t timezone) {
  const uint32_t t = 108, w = t + tracks.size(), r = w + waypoints.size();
  return Header(version, t, w, r, timezone).b + tracks.b + waypoints.b + routes.b;
}

#endif
