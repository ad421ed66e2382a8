// The line reader over any file with any line buffer size, and the tokenizer
// over any text with any delimiters. Input: byte 0 picks the buffer size,
// byte 1 the number of delimiter bytes that follow, the rest is the text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_input_file.h"
#include "tvtext/if_tokenizer.h"
#include "tvtext/if_txt_file.h"

namespace {

void Silent(const char*, const char*, void*) {}

void ReadLines(const std::string& path, int32_t size) {
  IFTxtFile reader(10);
  if (!reader.Open(path.c_str())) return;
  const int32_t count = reader.GetLineCount();
  std::vector<char> line(static_cast<size_t>(size > 0 ? size : 1));
  for (int32_t n = 0; n <= count + 1; ++n) {
    const int32_t length = reader.ReadLine(line.data(), size);
    if (length < 0) break;
    if (length >= size || std::strlen(line.data()) > static_cast<size_t>(length)) __builtin_trap();
  }
}

void Tokenize(const std::string& text, const std::string& delimiters) {
  IFTokenizer tok(text.c_str(), delimiters.c_str());
  size_t tokens = 0;
  for (char* t = tok.FirstToken(tokens & 1); t; t = tok.NextToken(tokens & 1)) {
    if (++tokens > text.size() + 1) __builtin_trap();  // every token moves on
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::InputFile file;
  PlatformSetMessageHandler(Silent, nullptr);
  if (size < 2) return 0;
  // Buffer sizes around the interesting limits: tiny, typical, the largest.
  const int32_t sizes[] = {0, 1, 2, 8, 64, 512, 16383, 16384};
  const int32_t bufferSize = sizes[data[0] % 8];
  const size_t delimCount = data[1] % 4;
  if (size < 2 + delimCount) return 0;
  const std::string delimiters(reinterpret_cast<const char*>(data) + 2, delimCount);
  const uint8_t* body = data + 2 + delimCount;
  const size_t bodySize = size - 2 - delimCount;
  ReadLines(file.Write(body, bodySize), bufferSize);
  Tokenize(std::string(reinterpret_cast<const char*>(body), bodySize), delimiters);
  return 0;
}
