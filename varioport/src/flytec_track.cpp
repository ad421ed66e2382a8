// The B record, and the first unbroken run of them as a track.
#include "flytec_track.h"

#include "tv/platform.h"
#include "tvigcline/igc_fields.h"

namespace tv::varioport {

namespace {

using tv::igc::DigitValue;
using tv::igc::OnlyDigits;

// A B record holds its time, both positions and their hemisphere letters.
constexpr size_t kMinBRecordLength = 24;
constexpr size_t kLatitudeAt = 7;
constexpr size_t kLongitudeAt = 15;
constexpr size_t kAltitudeAt = 25;
constexpr size_t kAltitudeWidth = 5;
// Degrees per minute of arc, as the instrument's positions are converted.
constexpr double kDegreesPerMinute = 0.016666666666666666;
constexpr double kMinutesPerThousandth = 0.001;

// Degrees of DDMMmmm (latitude, degWidth 2) or DDDMMmmm (longitude, 3) at
// pos, digits checked, with the hemisphere letter after them.
double Coordinate(std::string_view line, size_t pos, size_t degWidth, char negative) {
  const double degrees = static_cast<double>(DigitValue(line.substr(pos, degWidth)));
  const double minutes = static_cast<double>(DigitValue(line.substr(pos + degWidth, 2)));
  const double thousandths = static_cast<double>(DigitValue(line.substr(pos + degWidth + 2, 3)));
  const double value =
      (thousandths * kMinutesPerThousandth + minutes) * kDegreesPerMinute + degrees;
  return line[pos + degWidth + 5] == negative ? -value : value;
}

}  // namespace

bool ParseTrackBRecord(std::string_view line, BRecordFix* out) {
  if (line.size() < kMinBRecordLength || line[0] != 'B') return false;
  if (!OnlyDigits(line.substr(1, 13)) || !OnlyDigits(line.substr(kLongitudeAt, 8))) return false;
  const int64_t hours = DigitValue(line.substr(1, 2));
  const int64_t minutes = DigitValue(line.substr(3, 2));
  const int64_t seconds = DigitValue(line.substr(5, 2));
  out->secondOfDay = static_cast<int32_t>((hours * 60 + minutes) * 60 + seconds);
  out->latitude = Coordinate(line, kLatitudeAt, 2, 'S');
  out->longitude = Coordinate(line, kLongitudeAt, 3, 'W');
  out->altitude = tv::igc::FieldDouble(line, kAltitudeAt, kAltitudeWidth);
  return true;
}

bool IgcTrackParser::Take(std::string_view line) {
  if (ended_) return false;
  if (!line.empty() && line[0] == 'B') {
    started_ = true;
    BRecordFix b;
    if (ParseTrackBRecord(line, &b)) {
      fixes_.push_back({b.latitude, b.longitude, b.altitude,
                        static_cast<int32_t>(clock_.TimeOf(b.secondOfDay))});
    }
    return true;
  }
  if (started_) {
    ended_ = true;
    return false;
  }
  tv::igc::DateLine date;
  if (tv::igc::ParseDateLine(line, &date)) {
    clock_.SetDay(tv::igc::DaysSinceUnixEpoch(date) * tv::igc::kSecondsPerDay);
  }
  return true;
}

std::string TrackName(int64_t unixTime) {
  char text[26];
  return PlatformUtcText(unixTime, text) ? std::string(text) : std::string();
}

}  // namespace tv::varioport
