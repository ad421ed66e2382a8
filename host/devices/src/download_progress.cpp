/*
 * Writes download progress to a stream. On a terminal it redraws one line with a carriage return,
 * showing a bar or a line count; elsewhere it prints whole lines. Update serves transfers with a
 * known total, counted in 8-byte units, and UpdateLines serves those counted in lines. Finish must
 * follow the last update to end the terminal line or print the final plain count. Elapsed time and
 * time left come from a steady clock started at construction.
 */
#include "host/devices/download_progress.h"

#include <unistd.h>

#include <algorithm>

namespace tavrel {
namespace {

constexpr int32_t kBytesPerUnit = 8;  // the progress unit: the smallest log record
constexpr int kBarWidth = 24;         // characters of the bar

std::string Duration(double seconds) {
  if (seconds < 0) return "?";
  // Rounds to the nearest second: 59.6 becomes 60 and prints as "1:00".
  const long s = static_cast<long>(seconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
  return text;
}

}  // namespace

DownloadProgress::DownloadProgress(FILE* out)
    : out_(out), bar_(isatty(fileno(out)) != 0), start_(std::chrono::steady_clock::now()) {}

std::string DownloadProgress::StepText(int32_t nReceived, int32_t nTotal, double secondsLeft,
                                       bool bar) {
  const long long bytes = static_cast<long long>(nReceived) * kBytesPerUnit;
  const long long totalBytes = static_cast<long long>(nTotal) * kBytesPerUnit;
  char text[160];
  if (bar) {
    std::snprintf(text, sizeof text, "%d/%d points  %lld/%lld bytes  %s left", nReceived, nTotal,
                  bytes, totalBytes, Duration(secondsLeft).c_str());
  } else {
    std::snprintf(text, sizeof text, "received %lld of %lld bytes (%d of %d points), %s left",
                  bytes, totalBytes, nReceived, nTotal, Duration(secondsLeft).c_str());
  }
  return text;
}

void DownloadProgress::Update(int32_t nReceived, int32_t nTotal) {
  ++events_;
  received_ = nReceived;
  total_ = nTotal;
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  // Time left extrapolates the rate so far: 100 of 400 units after 20 s gives 20 × 300 / 100 = 60
  // s. Before any unit arrives it is -1, which prints as "?".
  const double left = nReceived > 0 ? elapsed * std::max(0, nTotal - nReceived) / nReceived : -1.0;
  const std::string step = StepText(nReceived, nTotal, left, bar_);
  if (!bar_) {
    std::fprintf(out_, "%s\n", step.c_str());
    return;
  }
  // Clamped to 1, so a count past the total never overfills the bar; a zero total draws an empty
  // bar.
  const double done = nTotal > 0 ? std::min(1.0, static_cast<double>(nReceived) / nTotal) : 0;
  const int filled = static_cast<int>(done * kBarWidth);
  std::string bar(static_cast<size_t>(filled), '#');
  bar.append(static_cast<size_t>(kBarWidth - filled), '-');
  // The trailing spaces blank out what a longer previous line left behind after the carriage
  // return.
  std::fprintf(out_, "\r[%s] %3d%%  %s   ", bar.c_str(), static_cast<int>(done * 100),
               step.c_str());
  std::fflush(out_);
}

std::string DownloadProgress::LinesText(int32_t lines, double seconds, bool bar) {
  char text[96];
  std::snprintf(text, sizeof text, bar ? "%d lines  %s" : "received %d lines in %s", lines,
                Duration(seconds).c_str());
  return text;
}

void DownloadProgress::UpdateLines(int32_t lines) {
  ++events_;
  lines_ = true;
  // The previous count is kept so the plain-line test below can see whether a step boundary was
  // crossed.
  const int32_t before = received_;
  received_ = lines;
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  if (bar_) {
    std::fprintf(out_, "\r%s   ", LinesText(lines, elapsed, true).c_str());
    std::fflush(out_);
  } else if (lines / kPlainLineStep > before / kPlainLineStep) {
    std::fprintf(out_, "%s\n", LinesText(lines, elapsed, false).c_str());
    printed_ = lines;
  }
}

void DownloadProgress::Finish() {
  if (bar_ && events_ > 0) std::fprintf(out_, "\n");
  // The closing line is skipped when the last plain line already showed the same count.
  if (!bar_ && lines_ && received_ != printed_) {
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    std::fprintf(out_, "%s\n", LinesText(received_, elapsed, false).c_str());
  }
}

}  // namespace tavrel
