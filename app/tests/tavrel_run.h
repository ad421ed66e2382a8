// Runs the built tavrel program as a user does, for the command tests.
#ifndef TAVREL_TESTS_TAVREL_RUN_H
#define TAVREL_TESTS_TAVREL_RUN_H

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace tavrel::test {

// The bundled sample flight: 14 July 2026, 10:30:00 to 11:56:40 UTC.
inline const std::string kSample = std::string(TAVREL_SOURCE_DIR) + "/examples/sample.igc";

struct RunResult {
  int status;       // exit status, -1 when the program did not exit normally
  std::string out;  // standard output followed by standard error
};

// Runs a shell command; standard error joins standard output.
inline RunResult Shell(const std::string& command) {
  const std::string cmd = "{ " + command + "\n} 2>&1";
  RunResult r{-1, ""};
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int status = pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Runs "tavrel ARGS" (in the time zone `zone` when one is named); standard
// error joins standard output.
inline RunResult Tavrel(const std::string& args, const std::string& zone = "") {
  std::string cmd = zone.empty() ? std::string() : "TZ=" + zone + " ";
  return Shell(cmd + std::string(TAVREL_EXE) + " " + args);
}

// The text as one word of the shell, whatever its bytes.
inline std::string ShellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The lines of a text, without their line ends.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Success when the run failed as every command fails: exit status 1 and one
// line "tavrel: ..." that holds `text`.
inline ::testing::AssertionResult FailedWithOneLine(const RunResult& r,
                                                    const std::string& text = "") {
  if (r.status != 1) return ::testing::AssertionFailure() << "status " << r.status << ": " << r.out;
  if (r.out.rfind("tavrel: ", 0) != 0 || r.out.find('\n') != r.out.size() - 1) {
    return ::testing::AssertionFailure() << "not one line \"tavrel: ...\": " << r.out;
  }
  if (r.out.find(text) == std::string::npos) {
    return ::testing::AssertionFailure() << "no \"" << text << "\" in: " << r.out;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace tavrel::test

#endif
