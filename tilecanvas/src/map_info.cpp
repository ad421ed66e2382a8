// The map info file, read line by line by position.
#include "map_info.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "tv/platform.h"
#include "tvtext/if_tokenizer.h"

namespace tilecanvas {
namespace {

constexpr char kSignature[] = "Tavrel CE";
constexpr int kLastLine = 11;
// Largest part of a map info file read: its twelve lines fit many times over.
constexpr size_t kMaxFileBytes = 1024 * 1024;
// Bytes read from the file at a time.
constexpr size_t kReadBlockBytes = 4096;

struct CloseFile {
  void operator()(FILE* f) const { std::fclose(f); }
};

// A leading integer as atol reads it, held to the 32-bit range.
int32_t ReadInt(const char* line) {
  // Text without a leading number reads as 0; values past the int32 range are held at its ends.
  const long v = std::strtol(line, nullptr, 10);
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

double ReadDouble(const char* line) {
  return std::strtod(line, nullptr);
}

int32_t ReadColorDepth(const char* line) {
  const int32_t depth = ReadInt(line);
  const bool known =
      depth == 1 || depth == 4 || depth == 8 || depth == 15 || depth == 16 || depth == 24;
  // An unknown depth falls back to 4, the same value ParseMapInfo sets before reading.
  return known ? depth : 4;
}

void ReadSignature(const char* line, MapInfoHeader* h) {
  // strncpy leaves no terminator when the line is 15 characters or longer, hence the explicit one;
  // the cut at CR or LF also drops the CR of a CRLF file.
  std::strncpy(h->signature, line, 15);
  h->signature[15] = '\0';
  h->signature[std::strcspn(h->signature, "\r\n")] = '\0';
}

enum class LineResult { kRead, kRefused, kAccepted };

// Reads line k into its field.
LineResult ReadLine(int k, const char* line, MapInfoHeader* h) {
  switch (k) {
    case 0:
      ReadSignature(line, h);
      // A refusal shows its message and ends the parse with no map accepted.
      if (std::strcmp(h->signature, kSignature) == 0) return LineResult::kRead;
      PlatformMessageBox("Error", "not a m_MapInfoFile.dat");
      return LineResult::kRefused;
    case 1:
      h->version = ReadInt(line);
      if (h->version <= kMaxMapInfoVersion) return LineResult::kRead;
      PlatformMessageBox("Error", "not acceptable version");
      return LineResult::kRefused;
    case 2:
      // At most the first three characters are kept.
      std::strncpy(h->extension, line, 3);
      h->extension[3] = '\0';
      return LineResult::kRead;
    case 3:
      h->columns = ReadInt(line);
      return LineResult::kRead;
    case 4:
      h->rows = ReadInt(line);
      return LineResult::kRead;
    case 5:
      h->rect.north = ReadDouble(line);
      return LineResult::kRead;
    case 6:
      h->rect.west = ReadDouble(line);
      return LineResult::kRead;
    case 7:
      h->rect.south = ReadDouble(line);
      return LineResult::kRead;
    case 8:
      h->rect.east = ReadDouble(line);
      return LineResult::kRead;
    case 9:
      h->tileWidth = ReadInt(line);
      return LineResult::kRead;
    case 10:
      h->tileHeight = ReadInt(line);
      // Reaching the tile-height line accepts the file; the colour-depth line after it is
      // optional.
      return LineResult::kAccepted;
    default:
      h->colorDepth = ReadColorDepth(line);
      return LineResult::kAccepted;
  }
}

}  // namespace

bool ParseMapInfo(const std::string& text, MapInfoHeader* header) {
  IFTokenizer lines(text.c_str(), "\n");
  header->colorDepth = 4;
  bool accepted = false;
  const char* line = lines.FirstToken(0);
  // A line starting with ';' still uses up its position k, so the field for that position keeps
  // its earlier value and the lines after it keep their positions.
  for (int k = 0; k <= kLastLine && line; ++k, line = lines.NextToken(0)) {
    if (line[0] == ';') continue;
    const LineResult r = ReadLine(k, line, header);
    if (r == LineResult::kRefused) return false;
    if (r == LineResult::kAccepted) accepted = true;
  }
  return accepted;
}

bool ReadMapInfoFile(const char* path, std::string* text) {
  // A null path opens nothing; the unique_ptr closes the file on every return.
  const std::unique_ptr<FILE, CloseFile> f(path ? std::fopen(path, "rb") : nullptr);
  if (!f) return false;
  text->clear();
  char block[kReadBlockBytes];
  // At most 1 MiB is read; a longer file is cut there and still reads as a success.
  while (text->size() < kMaxFileBytes) {
    const size_t n =
        std::fread(block, 1, std::min(sizeof block, kMaxFileBytes - text->size()), f.get());
    if (n == 0) break;
    text->append(block, n);
  }
  // Reaching the end of the file or the cap returns true; a read error returns false with what was
  // read so far left in text.
  return std::ferror(f.get()) == 0;
}

}  // namespace tilecanvas
