// One IGC line to one value. Column positions count from 0.
#include "igc/igc_record.h"

#include "igc/igc_fields.h"
#include "tv/platform.h"

namespace tv::igc {

namespace {

// A B record needs its time, both positions and their hemisphere letters.
constexpr size_t kMinBRecordLength = 24;
// Minutes to degrees; this exact double keeps positions identical to the
// values other readers of the same files get.
constexpr double kDegreesPerMinute = 0.016666666666666666;
// Unix UTC seconds of 1989-12-31 00:00:00, the start of Garmin UTC.
constexpr int64_t kGarminEpochUnix = 631065600;

bool PositionDigits(std::string_view line) {
  return AllDigits(line, 1, 13) && AllDigits(line, 15, 8);
}

// Degrees of DDMMmmm (latitude, degWidth 2) or DDDMMmmm (longitude, 3) at pos.
double Coordinate(std::string_view line, size_t pos, size_t degWidth, char negative) {
  const double degrees = FieldDouble(line, pos, degWidth);
  const double minutes = FieldDouble(line, pos + degWidth, 2);
  const double thousandths = FieldDouble(line, pos + degWidth + 2, 3);
  const double value = (thousandths * 0.001 + minutes) * kDegreesPerMinute + degrees;
  const size_t hemisphere = pos + degWidth + 5;
  return hemisphere < line.size() && line[hemisphere] == negative ? -value : value;
}

// The pressure altitude; the GNSS altitude only when the pressure altitude is
// 0 and the GNSS field starts like a number.
double Altitude(std::string_view line) {
  const double pressure = FieldDouble(line, 25, 5);
  if (pressure != 0.0 || line.size() <= 30) return pressure;
  const char c = line[30];
  if (c != '-' && (c < '0' || c > '9')) return pressure;
  return FieldDouble(line, 30, 5);
}

}  // namespace

bool ParseBRecord(std::string_view line, BRecord* out) {
  if (line.size() < kMinBRecordLength || line[0] != 'B' || !PositionDigits(line)) return false;
  const int32_t hours = FieldInt(line, 1, 2);
  const int32_t minutes = FieldInt(line, 3, 2);
  const int32_t seconds = FieldInt(line, 5, 2);
  out->secondOfDay = (hours * 60 + minutes) * 60 + seconds;
  out->latitude = Coordinate(line, 7, 2, 'S');
  out->longitude = Coordinate(line, 15, 3, 'W');
  out->altitude = Altitude(line);
  return true;
}

bool ParseDateLine(std::string_view line, DateLine* out) {
  if (!line.starts_with("HFDTE")) return false;
  const size_t pos = line.substr(5).starts_with("DATE:") ? 10 : 5;
  out->day = FieldInt(line, pos, 2);
  out->month = FieldInt(line, pos + 2, 2);
  out->year = 2000 + FieldInt(line, pos + 4, 2);
  return true;
}

int64_t DayStart(const DateLine& date, int32_t biasSeconds) {
  const int64_t days = PlatformDaysFromCivil(date.year, date.month, date.day);
  return days * 86400 + biasSeconds - kGarminEpochUnix;
}

}  // namespace tv::igc
