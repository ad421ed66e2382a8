// Text of the records the IGC export writes: positions in degrees, minutes
// and thousandths of a minute, altitudes in whole metres, the date line and
// the B record. Each record is cut to 127 characters, as a 128-byte line
// buffer holds it; line ends are added by the writer.
#ifndef TRACKVAULT_IGC_IGC_FORMAT_H
#define TRACKVAULT_IGC_IGC_FORMAT_H

#include <cstddef>
#include <cstdint>

namespace tv::igc {

// Size of the buffer of one written record (127 characters and the NUL).
constexpr size_t kRecordBufferSize = 128;

// A coordinate split into whole degrees and thousandths of a minute (0 to
// 59999) of its absolute value, rounded to the nearest thousandth.
struct CoordinateParts {
  int32_t degrees;
  int32_t thousandths;
};
CoordinateParts SplitCoordinate(double degrees);

// Size of the buffer of a coordinate's text.
constexpr size_t kCoordinateBufferSize = 32;

// "DDMMmmmN" / "DDMMmmmS" of a latitude (degrees) into out[kCoordinateBufferSize].
void FormatLatitude(double latitude, char* out);
// "DDDMMmmmE" / "DDDMMmmmW" of a longitude (degrees) into out[kCoordinateBufferSize].
void FormatLongitude(double longitude, char* out);
// Whole metres of an altitude (metres), rounded to the nearest, halves away
// from zero; 0 for a value that is no altitude (not finite, beyond 2e9).
int32_t AltitudeMetres(double altitude);

// "HFDTEDDMMYY" (YY = the last two digits of the year) into
// out[kRecordBufferSize].
void FormatDateLine(int32_t day, int32_t month, int32_t year, char* out);
// "BHHMMSS" + latitude + longitude + "A" + altitude twice ("%05d") into
// out[kRecordBufferSize]; secondOfDay is seconds since 00:00:00 UTC.
void FormatBRecord(int32_t secondOfDay, double latitude, double longitude, double altitude,
                   char* out);

}  // namespace tv::igc

#endif
