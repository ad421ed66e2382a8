// A program the test starts with pipes as its standard input and output,
// killed if it still runs when the object ends.
#ifndef TV_CHILD_PROGRAM_H
#define TV_CHILD_PROGRAM_H

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace tv::test {

struct ChildProgram {
  pid_t pid = -1;
  int input = -1;  // write end of its standard input
  FILE* output = nullptr;

  ChildProgram(const char* path, const std::vector<std::string>& args) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    pid = ::fork();
    if (pid == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::close(in[1]);
      ::close(out[0]);
      std::vector<char*> argv{const_cast<char*>(path)};
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    input = in[1];
    output = ::fdopen(out[0], "r");
  }
  ~ChildProgram() {
    if (input >= 0) ::close(input);
    if (output) std::fclose(output);
    if (pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  // The next line of its standard output; "" at its end.
  std::string Line() {
    char buf[256] = {};
    if (!output || !std::fgets(buf, sizeof buf, output)) return {};
    return buf;
  }
  // The exit status once it ends within `ms`, else -1.
  int Wait(int ms) {
    for (int waited = 0; waited < ms; waited += 10) {
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }
};

}  // namespace tv::test

#endif
