// One IGC line to one value. Column positions count from 0. The fixed digit
// fields of a B record are checked once and read by plain digit arithmetic,
// which gives exactly what the standard conversions give for digit texts.
#include "igc/igc_record.h"

#include "store/sphere.h"
#include "store/track_time.h"
#include "tvigcline/igc_fields.h"
#include "tvigcline/igc_fix_line.h"

namespace tv::igc {

namespace {

// Width of each altitude field (pressure at 25, GNSS at 30).
constexpr size_t kAltitudeWidth = 5;

// The `width` bytes of the line at `pos`, which the caller checked are there.
std::string_view At(std::string_view line, size_t pos, size_t width) {
  return std::string_view(line.data() + pos, width);
}

// Degrees of DDMMmmm (latitude, degWidth 2) or DDDMMmmm (longitude, 3) at pos,
// checked digits, with the hemisphere letter after them. The doubles of the
// whole numbers are what atof gives for their fields.
double Coordinate(std::string_view line, size_t pos, size_t degWidth, char negative) {
  const double degrees = static_cast<double>(DigitValue(At(line, pos, degWidth)));
  const double minutes = static_cast<double>(DigitValue(At(line, pos + degWidth, 2)));
  const double thousandths = static_cast<double>(DigitValue(At(line, pos + degWidth + 2, 3)));
  const double value = (thousandths * 0.001 + minutes) * kDegreesPerMinute + degrees;
  return line[pos + degWidth + 5] == negative ? -value : value;
}

// atof of the altitude field at pos: straight from the digits when it holds
// five of them, else through the general field conversion.
double AltitudeField(std::string_view line, size_t pos) {
  if (line.size() >= pos + kAltitudeWidth) {
    const std::string_view field = At(line, pos, kAltitudeWidth);
    if (OnlyDigits(field)) return static_cast<double>(DigitValue(field));
  }
  return FieldDouble(line, pos, kAltitudeWidth);
}

// The pressure altitude; the GNSS altitude only when the pressure altitude is
// 0 and the GNSS field starts like a number.
double Altitude(std::string_view line) {
  const double pressure = AltitudeField(line, 25);
  if (pressure != 0.0 || line.size() <= 30) return pressure;
  const char c = line[30];
  if (c != '-' && (c < '0' || c > '9')) return pressure;
  return AltitudeField(line, 30);
}

}  // namespace

bool ParseBRecord(std::string_view line, BRecord* out) {
  if (!IsFixLine(line)) return false;
  const int64_t hours = DigitValue(At(line, 1, 2));
  const int64_t minutes = DigitValue(At(line, 3, 2));
  out->secondOfDay = static_cast<int32_t>((hours * 60 + minutes) * 60 + DigitValue(At(line, 5, 2)));
  out->latitude = Coordinate(line, 7, 2, 'S');
  out->longitude = Coordinate(line, 15, 3, 'W');
  out->altitude = Altitude(line);
  return true;
}

int64_t DayStart(const DateLine& date, int32_t biasSeconds) {
  return DaysSinceUnixEpoch(date) * kSecondsPerDay + biasSeconds - int64_t{kGarminEpochUnix};
}

}  // namespace tv::igc
