// Which lines of an IGC file are fixes, and which fixes the logger marked
// valid: the store's import and the host's reading of fix validity take the
// same lines, so that the n-th fix of one is the n-th fix of the other.
#ifndef TVIGCLINE_IGC_FIX_LINE_H
#define TVIGCLINE_IGC_FIX_LINE_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tvigcline/igc_fields.h"

namespace tv::igc {

// The line buffer of the readers of IGC files (bytes, the NUL included).
inline constexpr int32_t kLineBufferSize = 16383;

// A B record needs its time, both positions and their hemisphere letters.
inline constexpr size_t kMinBRecordLength = 24;

// Column of the fix validity: 'A' for a 3D fix, 'V' for a 2D or no fix.
inline constexpr size_t kValidityColumn = 24;

// A fix line: 'B', at least kMinBRecordLength bytes, and digits in its time
// (positions 1-6), latitude (7-13) and longitude (15-22). A logger that lost
// power mid-line leaves a line that is not one.
inline bool IsFixLine(std::string_view line) {
  return line.size() >= kMinBRecordLength && line[0] == 'B' && OnlyDigits(line.substr(1, 13)) &&
         OnlyDigits(line.substr(15, 8));
}

// The fix of a fix line is valid: its validity byte is 'A'.
inline bool IsValidFix(std::string_view line) {
  return line.size() > kValidityColumn && line[kValidityColumn] == 'A';
}

}  // namespace tv::igc

#endif
