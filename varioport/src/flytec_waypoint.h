// The waypoints of a Flytec instrument. The list and the upload use the
// same sentence:
//   $PBRWPR,DDMM.mmm,N,DDDMM.mmm,E,,NAME,AAAA*CS<CR><LF>
// latitude and longitude in degrees and minutes with their hemispheres, an
// unused field, the name (17 characters when uploaded) and the altitude in
// whole metres.
#ifndef VARIOPORT_FLYTEC_WAYPOINT_H
#define VARIOPORT_FLYTEC_WAYPOINT_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace tv::varioport {

inline constexpr size_t kWaypointNameSize = 20;  // 19 bytes and the terminator
// The name field of an uploaded waypoint, padded with spaces.
inline constexpr size_t kNameFieldWidth = 17;

// One waypoint of the instrument's list.
struct DeviceWaypoint {
  char name[kWaypointNameSize];  // zero-terminated, in the system code page
  double latitude;               // degrees, north positive
  double longitude;              // degrees, east positive
  double altitude;               // metres, a whole number as received
};
static_assert(sizeof(DeviceWaypoint) == 48, "20-byte name, padding, three doubles");

// Degrees of a DDMM.mmm or DDDMM.mmm text: the whole hundreds of its integer
// value (atoi) are the degrees, the rest of its value (atof) the minutes.
// "4730.123" gives 47.50205.
double DegMinToDegrees(const char* text);

// The waypoint of one list line (without its line end): split at every ",",
// field 2 the latitude and 3 its hemisphere ("S" first makes it negative),
// 4 the longitude and 5 its hemisphere ("W"), 6 unused, 7 the name (its
// first 19 bytes, never half a character), 8 the altitude (atoi, which stops
// at the "*" of the checksum). False when any of the eight fields is
// missing; `out` may then be partly written.
bool ParseWaypointLine(const char* line, DeviceWaypoint* out);

// The name field of an upload: id and comment joined by one space, cut to
// 16 bytes (never inside a character), padded with spaces to
// kNameFieldWidth. Bytes that would break the sentence or the instrument's
// files (",", "*", "$", "!", "\", "^", "~" and control characters) become
// spaces.
std::string WaypointNameField(const char* id, const char* comment);

// The upload sentence of a waypoint, checksum and line end included:
// latitude and longitude (degrees) as degrees and minutes to the thousandth
// with their hemisphere letters, the name field, the altitude (metres)
// truncated to a whole number of at least four digits. "" for a position
// outside -90 to 90 and -180 to 180 degrees, or one that is not a number.
std::string WaypointSentence(const char* id, const char* comment, double latitude, double longitude,
                             double altitude);

}  // namespace tv::varioport

#endif
