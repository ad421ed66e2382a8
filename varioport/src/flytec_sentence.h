// The $PBR sentences of a Flytec instrument: "$", a body of fields separated
// by ",", "*", the exclusive-or of the body's bytes as two upper-case
// hexadecimal digits, carriage return and line feed.
#ifndef VARIOPORT_FLYTEC_SENTENCE_H
#define VARIOPORT_FLYTEC_SENTENCE_H

#include <cstdint>
#include <string>
#include <string_view>

#include "varioport/varioport.h"

namespace tv::varioport {

// The fixed requests, their checksums included.
inline constexpr std::string_view kIdentifyRequest = "$PBRSNP,*21\r\n";
inline constexpr std::string_view kFlightListRequest = "$PBRTL,*74\r\n";
inline constexpr std::string_view kCurrentTrackRequest = "$PBRIGC,*21\r\n";
inline constexpr std::string_view kWaypointListRequest = "$PBRWPS,*38\r\n";

// The track request carries the flight number in two digits.
inline constexpr int32_t kMaxFlightNumber = VARIOPORT_MAX_FLIGHT_NO;

// The exclusive-or of the bytes of a sentence body.
uint8_t SentenceChecksum(std::string_view body);

// Appends "*", the checksum of everything after the leading "$" as two
// upper-case hexadecimal digits, and carriage return, line feed.
void AppendChecksum(std::string& sentence);

// "$PBRTR,nn," with its checksum: the request for flight number `no`, or ""
// for a number outside 0 to kMaxFlightNumber.
std::string TrackRequest(int32_t no);

}  // namespace tv::varioport

#endif
