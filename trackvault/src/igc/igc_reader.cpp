// The IGC file reader: the line reader hands out lines, ParseLine turns each
// into a fix, a date or a segment break.
#include "igc/igc_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "tv/platform.h"
#include "tvigcline/igc_fix_line.h"
#include "tvtext/if_txt_file.h"

namespace tv::igc {

namespace {

// The shortest line a fix comes from: a B record of 24 bytes and its line feed.
constexpr int64_t kBytesPerFix = 25;

// Room for every fix the file can hold: no more than its bytes allow (every
// fix but the last takes a line feed).
size_t FixCapacity(const char* path) {
  struct stat st {};
  return ::stat(path, &st) == 0 ? static_cast<size_t>(st.st_size / kBytesPerFix + 1) : 0;
}

}  // namespace

void IgcReader::Clear() {
  fixCount_ = 0;
  clock_.Reset();
}

bool IgcReader::Load(const char* path) {
  Clear();
  IFTxtFile file(10);
  if (!path || !file.Open(path)) return false;
  if (!file.HasSeparator() || !ReserveFixes(FixCapacity(path))) return false;
  ReadLines(file);
  file.Close();
  return true;
}

void IgcReader::ReadLines(IFTxtFile& file) {
  std::string line(static_cast<size_t>(kLineBufferSize), '\0');
  int32_t segment = 1;
  for (;;) {
    const int32_t length = file.ReadLine(line.data(), kLineBufferSize);
    if (length < 0) break;
    switch (ParseLine(std::string_view(line.data(), static_cast<size_t>(length)))) {
      case kFixLine:
        AddFix({last_.latitude, last_.longitude, last_.altitude, lastTime_,
                static_cast<int16_t>(segment)});
        if (fixCount_ < INT32_MAX) ++fixCount_;
        break;
      case kSegmentLine:
        // Segment numbers are 16-bit: later separators join the last segment.
        if (segment < INT16_MAX) ++segment;
        break;
      default:
        break;
    }
  }
}

int32_t IgcReader::ParseLine(std::string_view line) {
  if (line.empty()) return kOtherLine;
  if (line[0] == 'B') {
    BRecord fix;
    if (!ParseBRecord(line, &fix)) return kOtherLine;
    last_ = fix;
    lastTime_ = static_cast<uint32_t>(clock_.TimeOf(fix.secondOfDay));
    return kFixLine;
  }
  DateLine date;
  if (ParseDateLine(line, &date)) {
    clock_.SetDay(DayStart(date, PlatformTimezoneBias()));
    return kDateLine;
  }
  return IsSegmentSeparator(line) ? kSegmentLine : kOtherLine;
}

}  // namespace tv::igc
