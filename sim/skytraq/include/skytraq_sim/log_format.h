// The log memory of the simulated logger as the logger itself lays it out:
// sectors of records, the record kinds and sizes, and the clock its records
// carry (GPS weeks and seconds of week, the weeks counted from the logger's
// first week, which began on 1999-08-22 00:00:00 GPS time).
#ifndef SKYTRAQ_SIM_LOG_FORMAT_H
#define SKYTRAQ_SIM_LOG_FORMAT_H

#include <cstdint>

namespace skytraq_sim {

// Log memory is written and sent in sectors of this many bytes.
inline constexpr int32_t kSectorBytes = 4096;
// Erased log memory reads as this byte.
inline constexpr uint8_t kErasedByte = 0xFF;

// Record kinds, in the high four bits of a record's first byte.
inline constexpr uint8_t kFullKind = 4;     // absolute time and position
inline constexpr uint8_t kPoiKind = 6;      // a full record the pilot marked
inline constexpr uint8_t kCompactKind = 8;  // differences to the record before
inline constexpr int32_t kFullBytes = 18;
inline constexpr int32_t kCompactBytes = 8;

inline constexpr int64_t kSecondsPerDay = 86400;
inline constexpr int64_t kSecondsPerWeek = 7 * kSecondsPerDay;
// The weeks a full record's 12 week bits can count.
inline constexpr int64_t kLoggableWeeks = 4096;

// Seconds on the GPS clock, since the logger's first week began, of the UTC
// instant `unixUtc` (Unix seconds). The GPS clock counts the leap seconds
// UTC inserted, so it runs ahead of UTC by the count in force at the
// instant.
int64_t LoggerGpsSeconds(int64_t unixUtc);

}  // namespace skytraq_sim

#endif
