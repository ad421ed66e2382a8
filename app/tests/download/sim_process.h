// The logger simulator program on a pseudo-terminal for the life of the
// object, and tavrel runs with a registry of their own.
#ifndef TAVREL_TESTS_SIM_PROCESS_H
#define TAVREL_TESTS_SIM_PROCESS_H

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace tavrel::test {

class SimProcess {
 public:
  explicit SimProcess(const std::vector<std::string>& options) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      close(in[1]);
      close(out[0]);
      std::vector<char*> argv{const_cast<char*>(SKYTRAQ_SIM)};
      for (const std::string& o : options) argv.push_back(const_cast<char*>(o.c_str()));
      argv.push_back(nullptr);
      execv(SKYTRAQ_SIM, argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    FILE* lines = fdopen(out[0], "r");
    char line[256] = {};
    if (lines && std::fgets(line, sizeof line, lines)) device_ = line;
    if (lines) std::fclose(lines);
    if (!device_.empty() && device_.back() == '\n') device_.pop_back();
    EXPECT_FALSE(device_.empty()) << "the simulator printed no device";
  }
  ~SimProcess() {
    if (input_ >= 0) close(input_);  // ends the simulator
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;
  const std::string& device() const { return device_; }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  std::string device_;
};

struct RunResult {
  int status = -1;
  std::string out, err;
  double seconds = 0;
};

// Runs "tavrel ARGS" with $XDG_DATA_HOME at `dataHome`, standard output and
// standard error apart.
inline RunResult Tavrel(const std::string& args, const std::string& dataHome) {
  char errPath[] = "/tmp/tavrel_errXXXXXX";
  const int fd = mkstemp(errPath);
  close(fd);
  const std::string cmd =
      "XDG_DATA_HOME='" + dataHome + "' " + TAVREL_EXE + " " + args + " 2>" + errPath;
  RunResult r;
  const auto start = std::chrono::steady_clock::now();
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int status = pclose(p);
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  FILE* e = std::fopen(errPath, "r");
  while (e && (n = std::fread(buf, 1, sizeof buf, e)) > 0) r.err.append(buf, n);
  if (e) std::fclose(e);
  unlink(errPath);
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
