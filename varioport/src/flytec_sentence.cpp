// Sentence checksums and the numbered track request.
#include "flytec_sentence.h"

#include <cstdio>

namespace tv::varioport {

namespace {
// "*", two digits, carriage return, line feed and the terminator.
constexpr size_t kChecksumTextSize = 6;
}  // namespace

uint8_t SentenceChecksum(std::string_view body) {
  uint8_t sum = 0;
  for (const char c : body) sum ^= static_cast<uint8_t>(c);
  return sum;
}

void AppendChecksum(std::string& sentence) {
  const std::string_view body =
      sentence.empty() ? std::string_view() : std::string_view(sentence).substr(1);
  char text[kChecksumTextSize];
  std::snprintf(text, sizeof text, "*%02X\r\n", static_cast<unsigned>(SentenceChecksum(body)));
  sentence += text;
}

std::string TrackRequest(int32_t no) {
  if (no < 0 || no > kMaxFlightNumber) return {};
  char body[16];
  std::snprintf(body, sizeof body, "$PBRTR,%02d,", static_cast<int>(no));
  std::string sentence(body);
  AppendChecksum(sentence);
  return sentence;
}

}  // namespace tv::varioport
