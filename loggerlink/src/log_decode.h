// Decoding of the SkyTraq log image, sector by sector, into points and points
// of interest, and the per-point answers the control gives from them.
#ifndef LOGGERLINK_LOG_DECODE_H
#define LOGGERLINK_LOG_DECODE_H

#include <cstdint>
#include <vector>

#include "log_record.h"
#include "loggerlink/loggerlink.h"

namespace tv::loggerlink {

// Bytes of one sector of log memory.
inline constexpr int32_t kSectorSize = 4096;
// The most points a sector can hold: one per smallest (compact) record.
inline constexpr int32_t kPointsPerSector = LOGGERLINK_POINTS_PER_SECTOR;
static_assert(kPointsPerSector == kSectorSize / kCompactRecordSize);

// The points of a download in log order, and for each point of interest the
// index of its point, in increasing order.
struct DecodedLog {
  std::vector<LogPoint> points;
  std::vector<int32_t> poiList;
};

// Decodes the records of one sector of `length` bytes and appends their
// points to `log`. The sector ends at its end, at an erased byte where a
// record would start, at an unknown record type or at a truncated record.
// Returns the bytes consumed (0 when the sector holds no record).
int32_t DecodeSector(const uint8_t* data, int32_t length, DecodedLog& log);

// Decodes an image of `sectors` sector slots of kSectorSize bytes, stopping
// at the first slot that decodes to nothing (erased, or never received).
// Makes room for kPointsPerSector points a sector first. Returns the number
// of points in `log` afterwards.
int32_t DecodeImage(const uint8_t* image, int32_t sectors, DecodedLog& log);

// Point-of-interest number `pno`'s point index, or -1 when `pno` is negative
// or not less than the number of points of interest.
int32_t PoiIndex(const DecodedLog& log, int32_t pno);

// Latitude and longitude (degrees), altitude (metres) and Unix UTC time
// (seconds) of point `dno`; all four 0 when there is no such point.
void PointData(const DecodedLog& log, int32_t dno, double* latitude, double* longitude,
               double* altitude, int32_t* time);

// Writes the time of point `dno` as the 25-character asctime text of UTC
// ("Sat Mar 13 09:41:07 2010\n"), at most size - 1 characters, the rest of
// the `size` bytes zero. Does nothing when the log has no points, `buffer` is
// null or `size` is not positive; an empty text when there is no point `dno`
// or its time has no such text.
void TrackName(const DecodedLog& log, int32_t dno, char* buffer, int32_t size);

// TrackName of point-of-interest number `pno`'s point; leaves `buffer` as it
// is when the log has no points or there is no such point of interest.
void PoiName(const DecodedLog& log, int32_t pno, char* buffer, int32_t size);

}  // namespace tv::loggerlink

#endif
