// FlytecDevice: the flight list and the track downloads.
#include <algorithm>

#include "flytec_answer_file.h"
#include "flytec_device.h"
#include "flytec_sentence.h"

namespace tv::varioport {

bool FlytecDevice::ReadFlightList() {
  answerState_ = VARIOPORT_ANSWER_NONE;
  if (!SendSentence(kFlightListRequest)) return false;
  port_.clock().SleepMs(kRequestSettleMs);
  std::vector<FlightEntry> flights;
  bool partRecord = false;  // the answer ended inside a sentence
  answerState_ = ReadAnswer(kFlightRecordSize, kFlightListCap, [&](const uint8_t* data, int32_t n) {
    if (n == kFlightRecordSize) flights.push_back(ParseFlightRecord(data, n));
    partRecord = n > 0 && n < kFlightRecordSize;
  });
  if (partRecord && answerState_ == VARIOPORT_ANSWER_WHOLE) answerState_ = VARIOPORT_ANSWER_CUT;
  flights_ = std::move(flights);
  return answerState_ != VARIOPORT_ANSWER_OVER_CAP;
}

bool FlytecDevice::FlightProp(int32_t no, int16_t* yy, int16_t* mm, int16_t* dd, int16_t* uh,
                              int16_t* um, int16_t* us, int16_t* dh, int16_t* dm,
                              int16_t* ds) const {
  if (no < 0 || no >= FlightCount()) return false;
  const FlightEntry& e = flights_[static_cast<size_t>(no)];
  const std::pair<int16_t*, int16_t> fields[] = {{yy, e.yy}, {mm, e.mm}, {dd, e.dd},
                                                 {uh, e.uh}, {um, e.um}, {us, e.us},
                                                 {dh, e.dh}, {dm, e.dm}, {ds, e.ds}};
  for (const auto& [out, value] : fields) {
    if (out) *out = value;
  }
  return true;
}

void FlytecDevice::Progress(int64_t lineFeeds) {
  if (receiving_) receiving_(static_cast<int32_t>(std::min<int64_t>(lineFeeds, INT32_MAX)), 0);
}

bool FlytecDevice::ReceiveIntoFile(std::string_view request, const char* path, int64_t capBytes,
                                   bool progress) {
  answerState_ = VARIOPORT_ANSWER_NONE;
  if (!port_.IsOpen()) return false;
  AnswerFile file;
  // A file that cannot be made fails the transfer before anything is sent.
  if (!file.Create(path)) return false;
  if (!SendSentence(request)) {
    file.Close();
    return false;
  }
  port_.clock().SleepMs(kRequestSettleMs);
  int64_t lineFeeds = 0;
  answerState_ = ReadAnswer(kFileBlock, capBytes, [&](const uint8_t* data, int32_t n) {
    file.Append(data, static_cast<size_t>(n));
    if (!progress) return;
    lineFeeds += std::count(data, data + n, uint8_t{'\n'});
    Progress(lineFeeds);
  });
  if (progress && receiving_) receiving_(0, 0);
  return file.Close();
}

bool FlytecDevice::TransferTrack(std::string_view request, const char* path) {
  answerState_ = VARIOPORT_ANSWER_NONE;
  if (!port_.IsOpen()) return false;
  const bool received = ReceiveIntoFile(request, path, kTrackCap, true);
  fixes_.clear();
  if (!received) return false;
  IgcTrackParser parser;
  // A line the answer stopped inside is not read: its altitude may be cut.
  const bool whole = answerState_ == VARIOPORT_ANSWER_WHOLE;
  if (!ForEachLine(
          path, [&](std::string_view line) { return parser.Take(line); }, whole)) {
    return false;
  }
  // The fixes of an answer cut short or over its cap are kept; only the
  // latter fails the transfer.
  // A flight's text ends with records after its fixes: one that stops
  // right after a fix's line was cut between lines.
  if (answerState_ == VARIOPORT_ANSWER_WHOLE && !parser.fixes().empty() && !parser.Ended()) {
    answerState_ = VARIOPORT_ANSWER_CUT;
  }
  fixes_ = parser.TakeFixes();
  if (fixes_.size() > size_t{VARIOPORT_MAX_TRACK_FIXES}) {
    fixes_.resize(VARIOPORT_MAX_TRACK_FIXES);
    answerState_ = VARIOPORT_ANSWER_OVER_CAP;
  }
  return !fixes_.empty() && answerState_ != VARIOPORT_ANSWER_OVER_CAP;
}

bool FlytecDevice::DownloadTrack(const char* path) {
  return TransferTrack(kCurrentTrackRequest, path);
}

bool FlytecDevice::DownloadSpecifiedTrack(int32_t no, const char* path) {
  const std::string request = TrackRequest(no);
  if (request.empty()) {
    answerState_ = VARIOPORT_ANSWER_NONE;
    return false;
  }
  return TransferTrack(request, path);
}

bool FlytecDevice::FixData(int32_t dno, double* latitude, double* longitude, double* altitude,
                           int32_t* ts) const {
  if (dno < 0 || dno >= FixCount()) return false;
  const TrackFix& f = fixes_[static_cast<size_t>(dno)];
  if (latitude) *latitude = f.latitude;
  if (longitude) *longitude = f.longitude;
  if (altitude) *altitude = f.altitude;
  if (ts) *ts = f.time;
  return true;
}

std::string FlytecDevice::TrackNameText() const {
  return fixes_.empty() ? std::string() : TrackName(fixes_.front().time);
}

}  // namespace tv::varioport
