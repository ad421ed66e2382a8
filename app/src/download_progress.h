// The progress of a download on standard error, fed by the control's
// Receiving event: a bar with points, bytes and time left on a terminal, a
// plain line per step otherwise.
#ifndef TAVREL_DOWNLOAD_PROGRESS_H
#define TAVREL_DOWNLOAD_PROGRESS_H

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace tavrel {

class DownloadProgress {
 public:
  // out: where the progress goes; a bar when it is a terminal.
  explicit DownloadProgress(FILE* out);
  // One Receiving event: received and total in units of 8 bytes (the room
  // of one point).
  void Update(int32_t nReceived, int32_t nTotal);
  // Ends the bar's line (nothing for plain lines).
  void Finish();

  int32_t events() const { return events_; }
  int32_t received() const { return received_; }
  int32_t total() const { return total_; }

  // The text of one step (without the bar), for tests.
  static std::string StepText(int32_t nReceived, int32_t nTotal, double secondsLeft, bool bar);

 private:
  FILE* out_;
  bool bar_;
  std::chrono::steady_clock::time_point start_;
  int32_t events_ = 0, received_ = 0, total_ = 0;
};

}  // namespace tavrel

#endif
