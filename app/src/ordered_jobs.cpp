#include "ordered_jobs.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace tavrel {
namespace {

// Exit status of a job's process whose job failed and sent its line.
constexpr int kJobFailedStatus = 3;
// Exit status of a job's process that could not send its line.
constexpr int kNotSentStatus = 4;
// Holding a job's index, makes that job's process kill itself before the
// job, as the system's out-of-memory killer would: the tests of a worker's
// death use it.
constexpr const char* kKillJobVariable = "TAVREL_TEST_KILL_JOB";
// Bytes read from a job's pipe at a time.
constexpr size_t kReadChunk = 65536;

// A job running in a process of its own.
struct Worker {
  pid_t pid;
  int fd;  // read end of the pipe the job's line comes through
  size_t index;
  std::string data;
};

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool KillRequested(size_t index) {
  const char* value = std::getenv(kKillJobVariable);
  if (value == nullptr || *value == 0) return false;
  char* end = nullptr;
  const unsigned long wanted = std::strtoul(value, &end, 10);
  return *end == 0 && wanted == index;
}

// In the job's process: runs the job, sends its line and ends without the
// parent's exit handlers or unwritten output buffers.
[[noreturn]] void RunJobHere(size_t index, int fd, const Job& job) {
  if (KillRequested(index)) ::raise(SIGKILL);
  const JobResult r = job(index);
  if (!WriteAll(fd, r.line + "\n")) ::_exit(kNotSentStatus);
  ::_exit(r.ok ? 0 : kJobFailedStatus);
}

std::string HowItEnded(int status) {
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    return "its process was killed by signal " + std::to_string(sig) + " (" + ::strsignal(sig) +
           ")";
  }
  return "its process ended with status " + std::to_string(WEXITSTATUS(status)) +
         " before it gave a result";
}

int Reap(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

class Runner {
 public:
  Runner(size_t count, size_t workers, const Job& job, const StoppedJob& stopped)
      : results_(count), workers_(workers), job_(job), stopped_(stopped) {}
  ~Runner() { StopAll(); }

  bool Run(const ResultSink& sink) {
    while (next_out_ < results_.size()) {
      while (running_.size() < workers_ && next_job_ < results_.size() && Start(next_job_)) {
        ++next_job_;
      }
      if (!running_.empty()) Wait();
      for (; next_out_ < results_.size() && results_[next_out_]; ++next_out_) {
        if (!sink(*results_[next_out_])) return false;
        results_[next_out_].reset();
      }
    }
    return true;
  }

 private:
  // Starts job i in a process of its own. False when no process can be
  // made now while others still run (the job waits for one of them); with
  // none running the job gets stopped's result.
  bool Start(size_t i) {
    int fds[2];
    pid_t pid = -1;
    if (::pipe2(fds, O_CLOEXEC) == 0) {
      pid = ::fork();
      if (pid == 0) {
        ::close(fds[0]);
        for (const Worker& w : running_) ::close(w.fd);
        RunJobHere(i, fds[1], job_);
      }
      const int fork_error = errno;
      ::close(fds[1]);
      if (pid < 0) ::close(fds[0]);
      errno = fork_error;
    }
    if (pid < 0) {
      if (!running_.empty()) return false;
      results_[i] =
          stopped_(i, std::string("no process could be started for it: ") + ::strerror(errno));
      return true;
    }
    running_.push_back({pid, fds[0], i, std::string()});
    return true;
  }

  // Reads what the running jobs sent until at least one has ended.
  void Wait() {
    std::vector<pollfd> polled;
    for (const Worker& w : running_) polled.push_back({w.fd, POLLIN, 0});
    if (::poll(polled.data(), polled.size(), -1) < 0) return;  // interrupted: the caller asks again
    for (size_t k = polled.size(); k-- > 0;) {
      if (polled[k].revents == 0) continue;
      char buf[kReadChunk];
      const ssize_t n = ::read(polled[k].fd, buf, sizeof buf);
      if (n > 0) {
        running_[k].data.append(buf, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        Finish(k);
      }
    }
  }

  // The job's pipe is closed: reaps its process and keeps its result.
  void Finish(size_t k) {
    Worker w = std::move(running_[k]);
    running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(k));
    ::close(w.fd);
    const int status = Reap(w.pid);
    const bool exited =
        WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == kJobFailedStatus);
    if (exited && !w.data.empty() && w.data.back() == '\n') {
      w.data.pop_back();
      results_[w.index] = JobResult{std::move(w.data), WEXITSTATUS(status) == 0};
    } else {
      results_[w.index] = stopped_(w.index, HowItEnded(status));
    }
  }

  void StopAll() {
    for (const Worker& w : running_) {
      ::kill(w.pid, SIGKILL);
      ::close(w.fd);
      Reap(w.pid);
    }
    running_.clear();
  }

  std::vector<std::optional<JobResult>> results_;
  std::vector<Worker> running_;
  size_t workers_, next_job_ = 0, next_out_ = 0;
  const Job& job_;
  const StoppedJob& stopped_;
};

}  // namespace

bool RunOrderedJobs(size_t count, int workers, const Job& job, const StoppedJob& stopped,
                    const ResultSink& sink) {
  if (workers <= 1 || count <= 1) {
    for (size_t i = 0; i < count; ++i) {
      if (!sink(job(i))) return false;
    }
    return true;
  }
  // Ended job processes must stay for waitpid to tell how they ended.
  ::signal(SIGCHLD, SIG_DFL);
  Runner runner(count, static_cast<size_t>(workers), job, stopped);
  return runner.Run(sink);
}

}  // namespace tavrel
