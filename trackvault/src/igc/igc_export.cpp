// IGC export: every track of the store, segment by segment.
#include <cstring>
#include <string>

#include "igc/igc_file.h"
#include "igc/igc_format.h"
#include "igc/igc_record.h"
#include "store/segment_ranges.h"
#include "store/track_time.h"
#include "textout/replacing_file.h"

namespace tv::igc {

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// Header strings of this many characters or more leave their line out.
constexpr size_t kMaxHeaderText = 128;
constexpr std::string_view kLineEnd = "\r\n";

// a / b rounded down (b > 0): days before 1970 count down from -1.
int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - (a % b < 0 ? 1 : 0);
}

// Writes one record and its line end.
void WriteLine(ReplacingFile& file, const char* record) {
  file.Write(record);
  file.Write(kLineEnd);
}

void WriteHeader(ReplacingFile& file, const char* label, const char* text) {
  if (!text || std::strlen(text) >= kMaxHeaderText) return;
  file.Write(label);
  WriteLine(file, text);
}

// Writes a point's date line when its UTC day is later than the last one
// written, then its B record. The point's time is the store's: its Unix UTC
// seconds in the store's 32-bit arithmetic, as every reader of the store
// gets them.
void WritePoint(ReplacingFile& file, const TrackData& p, int64_t* lastDay) {
  const int32_t unixTime = GarminToUnix(p.time);
  const int64_t day = FloorDiv(unixTime, kSecondsPerDay);
  char record[kRecordBufferSize];
  if (day > *lastDay) {
    uint16_t y = 0, m = 0, d = 0;
    UnixUTCToSystemTime(unixTime, &y, &m, &d, nullptr, nullptr, nullptr);
    FormatDateLine(d, m, y, record);
    WriteLine(file, record);
    *lastDay = day;
  }
  FormatBRecord(static_cast<int32_t>(unixTime - day * kSecondsPerDay), p.latitude, p.longitude,
                p.altitude, record);
  WriteLine(file, record);
}

void WriteTrack(ReplacingFile& file, const Track& track, int64_t* lastDay) {
  for (const SegmentRange& r : FindSegmentRanges(track)) {
    if (r.first < 0) continue;
    for (int32_t i = r.first; i <= r.last; ++i) WritePoint(file, track.points[i], lastDay);
    WriteLine(file, kSegmentSeparator.data());
  }
}

}  // namespace

int32_t WriteIgcFile(const TrackStore& store, const char* path, int32_t kind,
                     const char* competitionId, const char* datum) {
  if (kind != TVTK_KIND_TRACKS) return 0;
  ReplacingFile file;
  if (!file.Create(path)) return 0;
  WriteHeader(file, "HFDTM100DATUM:", datum);
  WriteHeader(file, "HFCIDCOMPETITIONID:", competitionId);
  int64_t lastDay = 0;
  for (int32_t t = 0; t < store.GetTrackCount(); ++t) {
    if (const Track* track = store.GetTrack(t)) WriteTrack(file, *track, &lastDay);
  }
  return file.Commit() ? 1 : 0;
}

}  // namespace tv::igc
