// FlytecDevice: the flight list and the track downloads.
#include <algorithm>

#include "flytec_answer_file.h"
#include "flytec_device.h"
#include "flytec_sentence.h"

namespace tv::varioport {

bool FlytecDevice::ReadFlightList() {
  if (!SendSentence(kFlightListRequest)) return false;
  clock().SleepMs(kRequestSettleMs);
  std::vector<FlightEntry> flights;
  ReadAnswer(kFlightRecordSize, [&](const uint8_t* data, int32_t n) {
    if (n == kFlightRecordSize) flights.push_back(ParseFlightRecord(data, n));
  });
  flights_ = std::move(flights);
  return true;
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

bool FlytecDevice::ReceiveIntoFile(std::string_view request, const char* path, bool progress) {
  if (!IsOpen()) return false;
  AnswerFile file;
  // A file that cannot be made fails the transfer before anything is sent.
  if (!file.Create(path)) return false;
  if (!SendSentence(request)) {
    file.Close();
    return false;
  }
  clock().SleepMs(kRequestSettleMs);
  int64_t lineFeeds = 0;
  ReadAnswer(kFileBlock, [&](const uint8_t* data, int32_t n) {
    file.Append(data, static_cast<size_t>(n));
    if (!progress) return;
    lineFeeds += std::count(data, data + n, uint8_t{'\n'});
    Progress(lineFeeds);
  });
  if (progress && receiving_) receiving_(0, 0);
  return file.Close();
}

bool FlytecDevice::TransferTrack(std::string_view request, const char* path) {
  if (!IsOpen()) return false;
  const bool received = ReceiveIntoFile(request, path, true);
  fixes_.clear();
  if (!received) return false;
  IgcTrackParser parser;
  if (!ForEachLine(path, [&](std::string_view line) { return parser.Take(line); })) return false;
  fixes_ = parser.TakeFixes();
  return !fixes_.empty();
}

bool FlytecDevice::DownloadTrack(const char* path) {
  return TransferTrack(kCurrentTrackRequest, path);
}

bool FlytecDevice::DownloadSpecifiedTrack(int32_t no, const char* path) {
  const std::string request = TrackRequest(no);
  if (request.empty()) return false;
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
