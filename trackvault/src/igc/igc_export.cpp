// IGC export: every track of the store, segment by segment.
#include <cstring>
#include <optional>
#include <string>

#include "igc/igc_file.h"
#include "igc/igc_format.h"
#include "igc/igc_record.h"
#include "store/segment_ranges.h"
#include "store/track_time.h"
#include "textout/replacing_file.h"

namespace tv::igc {

namespace {

// The A record that opens every IGC file: "XXX" is the maker code of a
// logger without a registered maker, followed by the logger's id.
constexpr const char* kARecord = "AXXX001";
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

// The B records of every track in store order, with the fewest date lines
// that let a reader find each fix's day: one before the first fix, and one
// before any later fix whose day differs from what a reader gets by rolling
// over at midnight (a step back of more than kRollOverGap) from the last
// date line. A reader takes each date line as the day afresh.
class FixWriter {
 public:
  explicit FixWriter(ReplacingFile& file) : file_(file) {}

  void WriteTrack(const Track& track) {
    for (const SegmentRange& r : FindSegmentRanges(track)) {
      if (r.first < 0) continue;
      for (int32_t i = r.first; i <= r.last; ++i) WritePoint(track.points[i]);
      WriteLine(file_, kSegmentSeparator.data());
    }
  }

 private:
  // The point's time is the store's: its Unix UTC seconds in the store's
  // 32-bit arithmetic, as every getter of the store gives them.
  void WritePoint(const TrackData& p) {
    const int32_t unixTime = GarminToUnix(p.time);
    const int64_t day = FloorDiv(unixTime, kSecondsPerDay);
    const int32_t secondOfDay = static_cast<int32_t>(unixTime - day * kSecondsPerDay);
    char record[kRecordBufferSize];
    const bool rollsOver = readerDay_ && lastSecondOfDay_ - secondOfDay > kRollOverGap;
    if (!readerDay_ || *readerDay_ + (rollsOver ? 1 : 0) != day) {
      uint16_t y = 0, m = 0, d = 0;
      UnixUTCToSystemTime(unixTime, &y, &m, &d, nullptr, nullptr, nullptr);
      FormatDateLine(d, m, y, record);
      WriteLine(file_, record);
    }
    readerDay_ = day;
    lastSecondOfDay_ = secondOfDay;
    FormatBRecord(secondOfDay, p.latitude, p.longitude, p.altitude, record);
    WriteLine(file_, record);
  }

  ReplacingFile& file_;
  std::optional<int64_t> readerDay_;  // the day a reader has reached; none before a date line
  int32_t lastSecondOfDay_ = 0;       // time of day of the fix written last
};

}  // namespace

int32_t WriteIgcFile(const TrackStore& store, const char* path, int32_t kind,
                     const char* competitionId, const char* datum) {
  if (kind != TVTK_KIND_TRACKS) return 0;
  ReplacingFile file;
  if (!file.Create(path)) return 0;
  WriteLine(file, kARecord);
  WriteHeader(file, "HFDTM100DATUM:", datum);
  WriteHeader(file, "HFCIDCOMPETITIONID:", competitionId);
  FixWriter fixes(file);
  for (int32_t t = 0; t < store.GetTrackCount(); ++t) {
    if (const Track* track = store.GetTrack(t)) fixes.WriteTrack(*track);
  }
  return file.Commit() ? 1 : 0;
}

}  // namespace tv::igc
