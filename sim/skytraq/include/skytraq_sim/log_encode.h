// The simulated logger's log memory made from a flight: each fix becomes a
// record of the logger's log, so that decoding the image gives the flight
// back (positions to the logger's whole metres, times to the second).
#ifndef SKYTRAQ_SIM_LOG_ENCODE_H
#define SKYTRAQ_SIM_LOG_ENCODE_H

#include <cstdint>
#include <string>
#include <vector>

namespace skytraq_sim {

struct Fix {
  double latitude;   // degrees, north positive
  double longitude;  // degrees, east positive
  double altitude;   // metres above the WGS 84 ellipsoid
  int64_t time;      // Unix UTC seconds
  bool poi = false;  // marked by the pilot as a point of interest
};

// Earth-centred, earth-fixed coordinates (whole metres) of a WGS 84 position.
struct Ecef {
  int32_t x, y, z;
};
Ecef GeodeticToEcef(double latitude, double longitude, double altitude);

// The log image of `fixes` in whole sectors: every sector opens with a full
// record, a fix whose time and position differences fit a compact record
// takes one, a point of interest takes its own record type, and the rest of
// the last sector is erased memory (0xFF). At least one sector, erased when
// there is no fix. Fixes before 1999-08-22 or past the 4096th week are left
// out: the log cannot hold their times.
std::vector<uint8_t> EncodeLog(const std::vector<Fix>& fixes);

// The fixes of an IGC file, in file order, with times in UTC (a fix more than
// 12 hours earlier in the day than the one before is on the next day).
// False when the file cannot be read.
bool ReadIgcFixes(const std::string& path, std::vector<Fix>* fixes);

}  // namespace skytraq_sim

#endif
