// A flight as a Flytec instrument sends it: an IGC text whose first unbroken
// run of B records is the track. The date line before the run gives the day
// of the first fix; fixes after 00:00 UTC roll over to the next day.
#ifndef VARIOPORT_FLYTEC_TRACK_H
#define VARIOPORT_FLYTEC_TRACK_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tvigcline/igc_date.h"

namespace tv::varioport {

// One fix of a downloaded track.
struct TrackFix {
  double latitude;   // degrees, north positive
  double longitude;  // degrees, east positive
  double altitude;   // metres, the pressure altitude of the B record
  int32_t time;      // Unix UTC seconds
};

// A B record as written: the time of day (UTC) and the position.
struct BRecordFix {
  int32_t secondOfDay;  // hours * 3600 + minutes * 60 + seconds
  double latitude;      // degrees, north positive ("S" in column 14 negative)
  double longitude;     // degrees, east positive ("W" in column 23 negative)
  double altitude;      // metres, the pressure altitude of columns 25 to 29
};

// Parses a line that starts with "B" (columns count from 0): time in 1-6,
// latitude DDMMmmm in 7-13 and its hemisphere in 14, longitude DDDMMmmm in
// 15-22 and its hemisphere in 23, pressure altitude in 25-29 (read as atof
// reads those bytes; what is missing reads as 0). False for any other line,
// and for a B record whose time or position is cut short or holds anything
// but digits: no fix can be told from it.
bool ParseTrackBRecord(std::string_view line, BRecordFix* out);

// Takes the lines of an IGC text one by one and keeps its track.
class IgcTrackParser {
 public:
  // Takes the next line (without its line end). Before the first B record,
  // date lines set the day and other lines are passed over. The first B
  // record starts the track; each B record after it adds a fix, and the
  // first line that is not a B record ends the track. A B record that holds
  // no fix (ParseTrackBRecord) neither adds one nor ends the track. False
  // once the track has ended: further lines change nothing.
  bool Take(std::string_view line);

  bool Ended() const { return ended_; }
  const std::vector<TrackFix>& fixes() const { return fixes_; }
  std::vector<TrackFix> TakeFixes() { return std::move(fixes_); }

 private:
  tv::igc::FixClock clock_;  // Unix UTC seconds; 1970-01-01 before a date line
  bool started_ = false;     // a B record was seen
  bool ended_ = false;
  std::vector<TrackFix> fixes_;
};

// The name of a track whose first fix is at `unixTime`: the time as UTC in
// asctime's form, 24 characters and a line feed ("Sun Mar 13 12:34:56 2011\n").
std::string TrackName(int64_t unixTime);

}  // namespace tv::varioport

#endif
