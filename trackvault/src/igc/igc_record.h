// The records of an IGC flight log that the track store reads, each parsed by
// a function of one line's bytes: the B (fix) record, the HFDTE date line
// (shared with the instrument download, tvigcline) and the segment separator
// line.
#ifndef TRACKVAULT_IGC_IGC_RECORD_H
#define TRACKVAULT_IGC_IGC_RECORD_H

#include <cstdint>
#include <string_view>

#include "tvigcline/igc_date.h"

namespace tv::igc {

// What ParseLine of the reader reports for a line.
enum LineKind : int32_t { kOtherLine = 0, kDateLine = 1, kFixLine = 2, kSegmentLine = 3 };

// The segment separator line, as the export writes it ("LXCG", five spaces, "TRX0").
inline constexpr std::string_view kSegmentSeparator = "LXCG     TRX0";

// A B record: time of day (UTC) and position as written.
struct BRecord {
  int32_t secondOfDay;  // hours * 3600 + minutes * 60 + seconds as written
  double latitude;      // degrees, north positive
  double longitude;     // degrees, east positive
  double altitude;      // metres: pressure altitude, else GNSS altitude
};

// Parses a line that starts with 'B'. False for any other line, and for a B
// record too short to hold time and position (under 24 bytes) or with
// anything but digits in its time, latitude or longitude (positions 1-13 and
// 15-22): a logger that lost power mid-line leaves such a line.
bool ParseBRecord(std::string_view line, BRecord* out);

// True for the segment separator line, the whole line and nothing else.
inline bool IsSegmentSeparator(std::string_view line) {
  return line == kSegmentSeparator;
}

// Garmin UTC seconds of 00:00:00 local standard time on `date`, for a zone
// whose standard-time bias is `biasSeconds` (seconds added to local time to
// give UTC). Fields out of range carry over as the calendar does.
int64_t DayStart(const DateLine& date, int32_t biasSeconds);

}  // namespace tv::igc

#endif
