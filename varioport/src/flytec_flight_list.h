// The flight list of a Flytec instrument: one sentence of exactly
// kFlightRecordSize bytes per flight,
//   $PBRTL,NN,NN,DD.MM.YY,HH:MM:SS,HH:MM:SS*CS<CR><LF>
// whose date and two times make a FlightEntry.
#ifndef VARIOPORT_FLYTEC_FLIGHT_LIST_H
#define VARIOPORT_FLYTEC_FLIGHT_LIST_H

#include <cstddef>
#include <cstdint>

namespace tv::varioport {

inline constexpr int32_t kFlightRecordSize = 44;

// One flight of the list, each field as sent.
struct FlightEntry {
  int16_t yy;          // year, two digits (11 for 2011)
  int16_t mm, dd;      // month, day
  int16_t uh, um, us;  // first time: hours, minutes, seconds
  int16_t dh, dm, ds;  // second time: hours, minutes, seconds
};
static_assert(sizeof(FlightEntry) == 18, "nine 16-bit fields");

// The entry of one list sentence (`n` bytes, at most kFlightRecordSize are
// read). The sentence splits at every ",", "." and ":"; fields 4 to 12 are
// the day, month, year and the two times, read as atoi reads them (the last
// ends at the "*" of the checksum). Missing fields are 0.
FlightEntry ParseFlightRecord(const uint8_t* record, size_t n);

}  // namespace tv::varioport

#endif
