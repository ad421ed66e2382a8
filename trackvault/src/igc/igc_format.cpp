// Record texts of the IGC export.
#include "igc/igc_format.h"

#include <cmath>
#include <cstdio>

namespace tv::igc {

namespace {

constexpr int32_t kThousandthsPerDegree = 60000;
// Values beyond these cannot be written as whole numbers; they are not
// positions or altitudes, and are written as 0 rather than overflowing.
constexpr double kLargestWritable = 2.0e9;

double Writable(double value) {
  return std::fabs(value) < kLargestWritable ? value : 0.0;
}

}  // namespace

CoordinateParts SplitCoordinate(double degrees) {
  const double a = std::fabs(Writable(degrees));
  int32_t deg = static_cast<int32_t>(a);
  int32_t t = static_cast<int32_t>((a - deg) * kThousandthsPerDegree + 0.5);
  if (t >= kThousandthsPerDegree) {  // rounded up to a whole degree
    ++deg;
    t = 0;
  }
  return {deg, t};
}

void FormatLatitude(double latitude, char* out) {
  const CoordinateParts p = SplitCoordinate(latitude);
  std::snprintf(out, kCoordinateBufferSize, "%02d%02d%03d%c", p.degrees, p.thousandths / 1000,
                p.thousandths % 1000, latitude < 0 ? 'S' : 'N');
}

void FormatLongitude(double longitude, char* out) {
  const CoordinateParts p = SplitCoordinate(longitude);
  std::snprintf(out, kCoordinateBufferSize, "%03d%02d%03d%c", p.degrees, p.thousandths / 1000,
                p.thousandths % 1000, longitude < 0 ? 'W' : 'E');
}

int32_t AltitudeMetres(double altitude) {
  // Nearest whole metre, halves away from zero, so that a written altitude
  // reads back as itself also below sea level.
  const double half = altitude < 0 ? -0.5 : 0.5;
  return static_cast<int32_t>(Writable(altitude + half));
}

void FormatDateLine(int32_t day, int32_t month, int32_t year, char* out) {
  // The last two digits of the year, so that the line keeps its fixed
  // columns also for a year outside 2000 to 2099.
  const int32_t yy = (year % 100 + 100) % 100;
  std::snprintf(out, kRecordBufferSize, "HFDTE%02d%02d%02d", day, month, yy);
}

void FormatBRecord(int32_t secondOfDay, double latitude, double longitude, double altitude,
                   char* out) {
  char lat[kCoordinateBufferSize];
  char lon[kCoordinateBufferSize];
  FormatLatitude(latitude, lat);
  FormatLongitude(longitude, lon);
  const int32_t alt = AltitudeMetres(altitude);
  std::snprintf(out, kRecordBufferSize, "B%02d%02d%02d%s%sA%05d%05d", secondOfDay / 3600,
                secondOfDay / 60 % 60, secondOfDay % 60, lat, lon, alt, alt);
}

}  // namespace tv::igc
