/*
 * Turns the table text into datum records and looks them up. Load counts the lines to size the
 * vector and cap the records, splits the text at line feeds with the tokenizer, and hands each
 * line to ParseDatumLine. That function splits the line at commas and reads the numbers with
 * ParseDecimal. At returns null and Find returns -1 when nothing matches, so callers can fall back
 * to another datum.
 */
#include "datum_table.h"

#include <charconv>
#include <cstring>
#include <new>

#include "tvtext/if_tokenizer.h"

namespace geoshift {
namespace {

// The text's dF column holds the flattening difference times 10 000.
constexpr double kFlatteningScale = 0.0001;

// One more than the number of line feeds, so "a\nb" and "a\n" both give 2; Load uses this both to
// reserve space and as the most records it keeps.
int32_t LineCount(const char* text) {
  int32_t lines = 1;
  for (const char* p = text; *p != '\0'; ++p) lines += (*p == '\n') ? 1 : 0;
  return lines;
}

std::string TextOf(const char* token) {
  return token != nullptr ? std::string(token) : std::string();
}

}  // namespace

// from_chars ignores the locale and only ec is checked, so "12abc" reads as 12, while empty text
// or "abc" reads as 0.
double ParseDecimal(const char* text) {
  if (text == nullptr) return 0.0;
  const char* end = text + std::strlen(text);
  double value = 0.0;
  const auto result = std::from_chars(text, end, value);
  return result.ec == std::errc() ? value : 0.0;
}

DatumRecord ParseDatumLine(const char* line) {
  IFTokenizer fields(line, ",");
  DatumRecord record;
  record.name = TextOf(fields.FirstToken(0));
  record.ellipsoid = TextOf(fields.NextToken(0));
  record.shift.dA = ParseDecimal(fields.NextToken(0));
  // The text's "0.1" becomes a plain difference of 0.00001.
  record.shift.dF = ParseDecimal(fields.NextToken(0)) * kFlatteningScale;
  record.shift.dX = ParseDecimal(fields.NextToken(0));
  record.shift.dY = ParseDecimal(fields.NextToken(0));
  record.shift.dZ = ParseDecimal(fields.NextToken(0));
  return record;
}

bool DatumTable::Load(const char* text) {
  records_.clear();
  if (text == nullptr) return true;
  try {
    const int32_t lines = LineCount(text);
    records_.reserve(static_cast<size_t>(lines));
    IFTokenizer splitter(text, "\n");
    // The tokenizer gives no token after a final line feed, so the table
    // holds the lines it really read, never an unfilled record.
    for (char* line = splitter.FirstToken(0); line != nullptr && Count() < lines;
         line = splitter.NextToken(0)) {
      records_.push_back(ParseDatumLine(line));
    }
    return true;
  } catch (const std::bad_alloc&) {
    records_.clear();
    return false;
  }
}

const DatumRecord* DatumTable::At(int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return &records_[static_cast<size_t>(index)];
}

int32_t DatumTable::Find(const char* name) const {
  if (name == nullptr) return -1;
  for (int32_t i = 0; i < Count(); ++i) {
    // Comparing a std::string with a C string matches exactly and is case-sensitive; the first
    // duplicate name wins.
    if (records_[static_cast<size_t>(i)].name == name) return i;
  }
  return -1;
}

}  // namespace geoshift
