// The logger simulator program on a pseudo-terminal for the life of the
// object, and tavrel runs with a registry of their own.
#ifndef TAVREL_TESTS_SIM_PROCESS_H
#define TAVREL_TESTS_SIM_PROCESS_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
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

// The last line of a text (without its line feed).
inline std::string LastLine(const std::string& text) {
  std::string t = text;
  if (!t.empty() && t.back() == '\n') t.pop_back();
  const size_t cut = t.find_last_of('\n');
  return cut == std::string::npos ? t : t.substr(cut + 1);
}

}  // namespace tavrel::test

#endif
