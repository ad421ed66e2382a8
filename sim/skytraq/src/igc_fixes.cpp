// Reads the fixes of an IGC flight for the simulated logger's log.
#include <fstream>
#include <string>

#include "igc/igc_record.h"
#include "skytraq_sim/log_encode.h"

namespace skytraq_sim {
namespace {

constexpr int64_t kSecondsPerDay = 86400;
// Garmin UTC seconds (the IGC reader's day starts) to Unix UTC seconds.
constexpr int64_t kGarminToUnix = 631065600;

}  // namespace

bool ReadIgcFixes(const std::string& path, std::vector<Fix>* fixes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  fixes->clear();
  int64_t dayStart = 0;  // Unix UTC seconds of the current date
  int32_t lastSecondOfDay = -1;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    tv::igc::DateLine date;
    tv::igc::BRecord b;
    if (tv::igc::ParseDateLine(line, &date)) {
      dayStart = tv::igc::DayStart(date, 0) + kGarminToUnix;
      lastSecondOfDay = -1;
    } else if (tv::igc::ParseBRecord(line, &b)) {
      if (lastSecondOfDay - b.secondOfDay > kSecondsPerDay / 2) dayStart += kSecondsPerDay;
      lastSecondOfDay = b.secondOfDay;
      fixes->push_back({b.latitude, b.longitude, b.altitude, dayStart + b.secondOfDay});
    }
  }
  return true;
}

}  // namespace skytraq_sim
