// The progress of a download on standard error, fed by the control's
// Receiving event: a bar with points, bytes and time left on a terminal, a
// plain line per step otherwise. A transfer whose size is not known
// beforehand (a Flytec track, counted in lines) shows the lines received
// and the time so far instead.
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
  // One Receiving event of a transfer of unknown size: the lines received
  // so far. Off a terminal a plain line goes out every kPlainLineStep lines.
  void UpdateLines(int32_t lines);
  // Ends the bar's line (nothing for plain lines); after UpdateLines, off a
  // terminal, the lines received in all.
  void Finish();

  static constexpr int32_t kPlainLineStep = 1000;

  int32_t events() const { return events_; }
  int32_t received() const { return received_; }
  int32_t total() const { return total_; }

  // The text of one step (without the bar), for tests.
  static std::string StepText(int32_t nReceived, int32_t nTotal, double secondsLeft, bool bar);
  static std::string LinesText(int32_t lines, double seconds, bool bar);

 private:
  FILE* out_;
  bool bar_;
  std::chrono::steady_clock::time_point start_;
  int32_t events_ = 0, received_ = 0, total_ = 0;
  bool lines_ = false;   // UpdateLines was called
  int32_t printed_ = 0;  // the lines of the last plain line
};

}  // namespace tavrel

#endif
