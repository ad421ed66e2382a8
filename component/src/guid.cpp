// Registry text form of class, interface and library identifiers.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "component/component.h"

extern "C" {

const TvGuid TV_IID_IUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const TvGuid TV_IID_IClassFactory = {
    0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Writes the 38-character braced form and its terminator, hence 39 bytes: data1 as 8 upper-case
// hex digits, data2 and data3 as 4, and data4's eight bytes as two pairs, a dash, then six pairs.
// A null guid gives an empty string.
void GuidToText(const TvGuid* g, char out[39]) {
  if (!out) return;
  if (!g) {
    out[0] = '\0';
    return;
  }
  std::snprintf(out, 39, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(g->data1), g->data2, g->data3, g->data4[0], g->data4[1],
                g->data4[2], g->data4[3], g->data4[4], g->data4[5], g->data4[6], g->data4[7]);
}

int32_t GuidFromText(const char* text, TvGuid* g) {
  // Positions of the hex digits in "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
  static const char kPattern[] = "{hhhhhhhh-hhhh-hhhh-hhhh-hhhhhhhhhhhh}";
  // Only the exact 38-character length passes, so text without braces or with surrounding spaces
  // fails.
  if (!text || !g || std::strlen(text) != sizeof kPattern - 1) return 0;
  uint8_t bytes[16] = {};
  int nibble = 0;
  for (size_t i = 0; i < sizeof kPattern - 1; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (kPattern[i] != 'h') {
      if (c != static_cast<unsigned char>(kPattern[i])) return 0;
      continue;
    }
    if (!std::isxdigit(c)) return 0;
    // Either case gives one value: 'B' and 'b' both become 11.
    const int v = std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10;
    // Two nibbles fill each byte, high first: "C0" makes 0x0C, then 0xC0.
    bytes[nibble / 2] = static_cast<uint8_t>(bytes[nibble / 2] << 4 | v);
    ++nibble;
  }
  // The first eight bytes are read big-endian, the order GuidToText prints them, so text
  // round-trips.
  g->data1 = static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
             static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
  g->data2 = static_cast<uint16_t>(bytes[4] << 8 | bytes[5]);
  g->data3 = static_cast<uint16_t>(bytes[6] << 8 | bytes[7]);
  std::memcpy(g->data4, bytes + 8, 8);
  return 1;
}

}  // extern "C"
