// Runs the built tavrel program as a user does, for the command tests.
#ifndef TAVREL_TESTS_TAVREL_RUN_H
#define TAVREL_TESTS_TAVREL_RUN_H

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace tavrel::test {

// The bundled sample flight: 14 July 2026, 10:30:00 to 11:56:40 UTC.
inline const std::string kSample = std::string(TAVREL_SOURCE_DIR) + "/examples/sample.igc";

struct RunResult {
  int status = -1;  // exit status, -1 when the program did not exit normally
  std::string out;  // standard output, followed by standard error unless kept apart
  std::string err;  // standard error when kept apart
  double seconds = 0;
};

struct RunOptions {
  std::string zone;       // TZ of the run; "" keeps the test's own
  std::string dataHome;   // XDG_DATA_HOME of the run (where the registry lies); "" keeps it
  bool errApart = false;  // standard error in .err instead of after .out
};

// A run in the time zone `zone`.
inline RunOptions InZone(const std::string& zone) {
  RunOptions o;
  o.zone = zone;
  return o;
}

// Runs a shell command; standard error joins standard output unless kept
// apart.
inline RunResult Shell(const std::string& command, bool errApart = false) {
  char errPath[] = "/tmp/tavrel_errXXXXXX";
  if (errApart) ::close(::mkstemp(errPath));
  const std::string cmd =
      "{ " + command + "\n} " + (errApart ? "2>" + std::string(errPath) : std::string("2>&1"));
  RunResult r;
  const auto start = std::chrono::steady_clock::now();
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (errApart) {
    std::ifstream err(errPath, std::ios::binary);
    r.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    ::unlink(errPath);
  }
  return r;
}

// Runs "tavrel ARGS" as a user does.
inline RunResult Tavrel(const std::string& args, const RunOptions& o = {}) {
  std::string env;
  if (!o.zone.empty()) env += "TZ='" + o.zone + "' ";
  if (!o.dataHome.empty()) env += "XDG_DATA_HOME='" + o.dataHome + "' ";
  return Shell(env + std::string(TAVREL_EXE) + " " + args, o.errApart);
}

// The text as one word of the shell, whatever its bytes.
inline std::string ShellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// xmllint, an independent reader, finds the file well-formed XML.
inline bool WellFormed(const std::string& path) {
  return std::system(("xmllint --noout " + ShellQuoted(path) + " 2>/dev/null").c_str()) == 0;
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
