// Texts of the XML files the host writes: numbers as printf would write them
// but without its cost, times in the form XML schemas use, and names made
// safe for element content and attribute values.
#ifndef TAVREL_XML_TEXT_H
#define TAVREL_XML_TEXT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavrel {

// Decimals of latitudes and longitudes in the files the host writes: a
// tenth of a millimetre, finer than any fix.
constexpr int kDegreeDecimals = 9;

// Room a number written by PutFixed (with at most kMaxDecimals decimals) or
// PutShortest needs: a sign, 309 digits of the largest double, a point and
// the decimals.
constexpr int kMaxDecimals = 17;
constexpr size_t kMaxNumberChars = 1 + 309 + 1 + kMaxDecimals;

// Writes v with `decimals` (0 to kMaxDecimals) digits after the point,
// byte for byte as printf's "%.*f" does in the C locale; returns the end.
char* PutFixed(char* p, double v, int decimals);
// Writes the shortest text without an exponent that reads back as v;
// returns the end.
char* PutShortest(char* p, float v);

// Writes Unix UTC seconds as "YYYY-MM-DDThh:mm:ssZ" (years 0 to 9999);
// keeps the text of the last day, since the points of a track mostly share
// their date.
class IsoTimeText {
 public:
  static constexpr size_t kChars = 20;
  char* Put(char* p, int64_t unixSeconds);

 private:
  int64_t day_ = INT64_MIN;
  char date_[11] = {};  // "YYYY-MM-DDT"
};

// A number as XML schemas write decimals (also with an exponent, which
// some programs write), blanks around it allowed. False for any other text
// and for infinities and NaN.
bool ParseXmlDecimal(std::string_view text, double* value);
// Dates and times of a track, which mostly share their date: keeps the day
// of the last date it read.
class XmlDateTimeReader {
 public:
  // A date and time "YYYY-MM-DDThh:mm:ss", with optional fractions of a
  // second (dropped) and an optional zone ("Z" or "+hh:mm"; none means UTC),
  // blanks around it allowed, as Unix UTC seconds. False for any other text.
  bool Parse(std::string_view text, int64_t* unixSeconds);

 private:
  static constexpr size_t kDateChars = 10;  // "YYYY-MM-DD"
  char date_[kDateChars] = {};              // of day_, empty before the first
  int64_t day_ = 0;                         // days since 1970-01-01
};

// UTF-8 text fit for XML element content and attribute values: & < > " '
// as entities, characters XML does not allow dropped, bytes that are not
// UTF-8 as U+FFFD.
std::string XmlEscaped(std::string_view utf8);

}  // namespace tavrel

#endif
