// The logger simulator program on a pseudo-terminal for the life of the
// object, and tavrel runs with a registry of their own.
#ifndef TAVREL_TESTS_SIM_PROCESS_H
#define TAVREL_TESTS_SIM_PROCESS_H

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../tavrel_run.h"
#include "tv/child_program.h"

namespace tavrel::test {

// The simulator prints the device it serves on its first line; closing its
// standard input ends it.
class LoggerSimulator {
 public:
  explicit LoggerSimulator(const std::vector<std::string>& options)
      : child_(SKYTRAQ_SIM, options), device_(child_.Line()) {
    if (!device_.empty() && device_.back() == '\n') device_.pop_back();
    EXPECT_FALSE(device_.empty()) << "the simulator printed no device";
  }
  ~LoggerSimulator() {
    if (child_.input >= 0) ::close(child_.input);
    child_.input = -1;
    child_.Wait(kEndMs);
  }
  const std::string& device() const { return device_; }

 private:
  static constexpr int kEndMs = 5000;
  tv::test::ChildProgram child_;
  std::string device_;
};

// tavrel with $XDG_DATA_HOME at dataHome, standard error kept apart.
inline RunResult Tavrel(const std::string& args, const std::string& dataHome) {
  RunOptions o;
  o.dataHome = dataHome;
  o.errApart = true;
  return Tavrel(args, o);
}

// tavrel run as `Tavrel` runs it (standard error with standard output),
// with $TMPDIR at `tmp` when one is given, and sent SIGINT, as Ctrl-C does,
// `afterMs` milliseconds after it started. A run that has not ended 30 s
// after that is killed and gets status -1.
inline RunResult TavrelInterrupted(const std::string& args, const std::string& dataHome,
                                   int afterMs, const std::string& tmp = "") {
  constexpr int kEndMs = 30000;
  const auto started = std::chrono::steady_clock::now();
  tv::test::ChildProgram tavrel(
      "/bin/sh", {"-c", (tmp.empty() ? "" : "TMPDIR='" + tmp + "' ") + "XDG_DATA_HOME='" +
                            dataHome + "' exec " TAVREL_EXE " " + args + " 2>&1"});
  std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
  ::kill(tavrel.pid, SIGINT);
  RunResult r;
  r.status = tavrel.Wait(kEndMs);
  for (std::string line; !(line = tavrel.Line()).empty();) r.out += line;
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return r;
}

// The last line of a text (without its line feed).
inline std::string LastLine(const std::string& text) {
  std::string t = text;
  if (!t.empty() && t.back() == '\n') t.pop_back();
  const size_t cut = t.find_last_of('\n');
  return cut == std::string::npos ? t : t.substr(cut + 1);
}

}  // namespace tavrel::test

#endif
