// Reads the fixes of an IGC flight for the simulated logger's log.
#include <fstream>
#include <string>

#include "igc/igc_record.h"
#include "skytraq_sim/log_encode.h"

namespace skytraq_sim {

bool ReadIgcFixes(const std::string& path, std::vector<Fix>* fixes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  fixes->clear();
  tv::igc::FixClock clock;  // Unix UTC seconds
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    tv::igc::DateLine date;
    tv::igc::BRecord b;
    if (tv::igc::ParseDateLine(line, &date)) {
      clock.SetDay(tv::igc::DaysSinceUnixEpoch(date) * tv::igc::kSecondsPerDay);
    } else if (tv::igc::ParseBRecord(line, &b)) {
      fixes->push_back({b.latitude, b.longitude, b.altitude, clock.TimeOf(b.secondOfDay)});
    }
  }
  return true;
}

}  // namespace skytraq_sim
