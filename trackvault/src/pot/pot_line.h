// One line of a POT file as a record, and the angle and text forms of its
// items. A line is a list of key=value items separated by slashes; which
// items it has tells whether it is a track point, a waypoint or a route point.
#ifndef TRACKVAULT_POT_POT_LINE_H
#define TRACKVAULT_POT_POT_LINE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "trackvault/trackvault.h"

namespace tv {

// Kind of a line that holds no point. A line that holds one has the data
// kind of its record: TVTK_KIND_TRACKS for a track point, TVTK_KIND_WAYPOINTS
// for a waypoint, TVTK_KIND_ROUTES for a route point.
constexpr int32_t kPotNoPoint = 0;

// Month names of a PDATE value (DD-MON-YY), January first; read without
// regard to case.
constexpr const char* kPotMonthNames[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Address of a record without an ADR item.
constexpr int32_t kPotNoAddress = -9999;

// One parsed line.
struct PotRecord {
  double latitude = 0.0;            // degrees, north positive
  double longitude = 0.0;           // degrees, east positive
  double altitude = 0.0;            // metres
  int16_t radius = 0;               // waypoint radius attribute
  int32_t time = 0;                 // Unix UTC seconds: date part + time-of-day part
  bool hasText = false;             // a non-empty TEX item was read
  std::string text;                 // its value: identifier, ':', comment
  bool hasAddress = false;          // an ADR item was read
  int32_t address = kPotNoAddress;  // segment key of track points, route key of route points
  int32_t kind = kPotNoPoint;       // a TvtkDataKind, or kPotNoPoint
};

// Remembers the date part of the last PDATE value, so that a file whose
// points share a few dates converts each date once.
class PotDateCache {
 public:
  int32_t DatePart(std::string_view value);

 private:
  std::string last_;
  int32_t part_ = 0;
  bool valid_ = false;
};

// Date part of a PDATE value DD-MON-YY: Unix UTC seconds of 00:00:00 of that
// date read as local standard time, minus the machine's standard-time bias
// (so 00:00:00 UTC of the date). Years 00-69 are 2000-2069, 70-99 1970-1999;
// an unknown month name is January.
int32_t PotDatePart(std::string_view value);

// Parses one line (without its line end) into rec; dates may be null.
// Lines shorter than 10 bytes are kind 0. A later item replaces an earlier
// one of the same key (a TEX item with an empty value is no text).
void ParsePotLine(std::string_view line, PotRecord& rec, PotDateCache* dates = nullptr);

// Degrees of an angle text deg'min'sec'tenths ("035'30'00'0" is 35.5). The
// sign of the whole angle is that of the degrees text: "-000'30'00'0" is -0.5.
double ParseAngle(std::string_view text);

// An angle split for writing: whole degrees, minutes, seconds and tenths of
// a second of the absolute value, and its sign.
struct PotAngle {
  bool negative = false;
  int32_t degrees = 0;
  int32_t minutes = 0;
  int32_t seconds = 0;
  int32_t tenths = 0;
};
PotAngle FormatAngle(double degrees);

// Longest angle text AppendAngleText writes.
constexpr size_t kPotAngleTextMax = 48;
// Writes the angle as "%03d'%02d'%02d'%1d" of the signed degrees, minutes,
// seconds and tenths; a negative angle above -1 degree keeps its sign as
// "-000'...". Returns the bytes written (no NUL).
size_t AppendAngleText(char* out, const PotAngle& angle);

// Identifier and comment of a TEX value: the identifier ends at a ':' among
// the first seven bytes (the ':' is dropped), else after six bytes.
struct PotText {
  char id[32] = {};       // at most 31 bytes
  char comment[64] = {};  // at most 63 bytes
};
PotText SplitPotText(std::string_view text);

}  // namespace tv

#endif
