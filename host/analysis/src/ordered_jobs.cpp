#include "host/analysis/ordered_jobs.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace tavrel {
namespace {

// A worker talks with this process over a socket: it reads a job's index
// (kIndexBytes) and answers with the length of the line (kLengthBytes), one
// byte '1' when the job succeeded or '0', and the line.
constexpr size_t kIndexBytes = sizeof(uint64_t);
constexpr size_t kLengthBytes = sizeof(uint64_t);
constexpr size_t kHeaderBytes = kLengthBytes + 1;
// Exit status of a worker that could not send a result.
constexpr int kBrokenChannelStatus = 4;
// Holding a job's index, makes the worker given that job kill itself before
// it, as the system's out-of-memory killer would: the tests of a worker's
// death use it.
constexpr const char* kKillJobVariable = "TAVREL_TEST_KILL_JOB";
// Bytes read from a worker at a time.
constexpr size_t kReadChunk = 65536;

bool WriteAll(int fd, const char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::send(fd, data + done, size - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Reads exactly size bytes; false at the end of the stream or on an error.
bool ReadAll(int fd, char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool KillRequested(uint64_t index) {
  const char* value = std::getenv(kKillJobVariable);
  if (value == nullptr || *value == 0) return false;
  char* end = nullptr;
  const unsigned long long wanted = std::strtoull(value, &end, 10);
  return *end == 0 && wanted == index;
}

// The worker's life: runs the jobs it is given until this process closes
// its end (or ends), then ends without the parent's exit handlers or unwritten output
// buffers.
[[noreturn]] void WorkerLoop(int fd, const Job& job) {
  for (;;) {
    uint64_t index = 0;
    if (!ReadAll(fd, reinterpret_cast<char*>(&index), kIndexBytes)) ::_exit(0);
    if (KillRequested(index)) ::raise(SIGKILL);
    const JobResult r = job(static_cast<size_t>(index));
    const uint64_t length = r.line.size();
    std::string message(reinterpret_cast<const char*>(&length), kLengthBytes);
    message += r.ok ? '1' : '0';
    message += r.line;
    if (!WriteAll(fd, message.data(), message.size())) ::_exit(kBrokenChannelStatus);
  }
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

// A worker process and the job it has, if any.
struct Worker {
  pid_t pid;
  int fd;                       // this process's end of the worker's socket
  std::optional<size_t> index;  // the job it runs
  bool closing = false;         // told to end: it gets no more jobs
  std::string data;             // what it sent of its result so far
};

class Runner {
 public:
  Runner(size_t count, size_t workers, const Job& job, const StoppedJob& stopped)
      : results_(count),
        workers_(workers),
        spawn_budget_(workers + count),
        job_(job),
        stopped_(stopped) {}
  ~Runner() { StopAll(); }

  bool Run(const ResultSink& sink) {
    while (next_out_ < results_.size()) {
      Staff();
      for (Worker& w : running_) Assign(w);
      if (!running_.empty()) Wait();
      for (; next_out_ < results_.size() && results_[next_out_]; ++next_out_) {
        if (!sink(*results_[next_out_])) return false;
        results_[next_out_].reset();
      }
    }
    EndAll();
    return true;
  }

 private:
  // Starts workers while there are jobs for them. When none can be started
  // and none runs, the next job gets stopped's result.
  void Staff() {
    while (running_.size() < workers_ && next_job_ < results_.size()) {
      std::string fault;
      if (spawn_budget_ > 0 && Spawn(&fault)) {
        --spawn_budget_;
        continue;
      }
      if (running_.empty()) {
        results_[next_job_] =
            stopped_(next_job_, "no process could be started for it" +
                                    (fault.empty() ? std::string() : ": " + fault));
        ++next_job_;
        continue;
      }
      return;
    }
  }

  bool Spawn(std::string* fault) {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
      *fault = ::strerror(errno);
      return false;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      for (const Worker& w : running_) ::close(w.fd);
      WorkerLoop(fds[1], job_);
    }
    const int fork_error = errno;
    ::close(fds[1]);
    if (pid < 0) {
      ::close(fds[0]);
      *fault = ::strerror(fork_error);
      return false;
    }
    running_.push_back({pid, fds[0], std::nullopt, false, std::string()});
    return true;
  }

  // Gives an idle worker the next job, or tells it to end when none is left.
  void Assign(Worker& w) {
    if (w.index || w.closing) return;
    if (next_job_ >= results_.size()) {
      ::shutdown(w.fd, SHUT_WR);
      w.closing = true;
      return;
    }
    const uint64_t index = next_job_;
    // A worker that cannot take the job has ended; Wait finds it so.
    if (!WriteAll(w.fd, reinterpret_cast<const char*>(&index), kIndexBytes)) return;
    w.index = next_job_++;
  }

  // Reads what the workers sent until at least one of them did.
  void Wait() {
    std::vector<pollfd> polled;
    for (const Worker& w : running_) polled.push_back({w.fd, POLLIN, 0});
    if (::poll(polled.data(), polled.size(), -1) < 0) return;  // interrupted: the caller asks again
    for (size_t k = polled.size(); k-- > 0;) {
      if (polled[k].revents == 0) continue;
      Worker& w = running_[k];
      char buf[kReadChunk];
      const ssize_t n = ::read(w.fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        Finish(k);
        continue;
      }
      w.data.append(buf, static_cast<size_t>(n));
      TakeResult(w);
    }
  }

  // Keeps the worker's result once all of it is there.
  void TakeResult(Worker& w) {
    if (w.data.size() < kHeaderBytes || !w.index) return;
    uint64_t length = 0;
    w.data.copy(reinterpret_cast<char*>(&length), kLengthBytes);
    if (w.data.size() - kHeaderBytes < length) return;
    results_[*w.index] =
        JobResult{w.data.substr(kHeaderBytes, length), w.data[kLengthBytes] == '1'};
    w.data.erase(0, kHeaderBytes + length);
    w.index.reset();
  }

  // The worker's socket is closed: reaps it; a job it had gets stopped's
  // result.
  void Finish(size_t k) {
    const Worker w = std::move(running_[k]);
    running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(k));
    ::close(w.fd);
    const int status = Reap(w.pid);
    if (w.index) results_[*w.index] = stopped_(*w.index, HowItEnded(status));
  }

  // Every job is done: the workers end as their sockets close.
  void EndAll() {
    for (const Worker& w : running_) {
      ::close(w.fd);
      Reap(w.pid);
    }
    running_.clear();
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
  size_t workers_, spawn_budget_, next_job_ = 0, next_out_ = 0;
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
  // Ended workers must stay for waitpid to tell how they ended.
  ::signal(SIGCHLD, SIG_DFL);
  Runner runner(count, static_cast<size_t>(std::min<size_t>(static_cast<size_t>(workers), count)),
                job, stopped);
  return runner.Run(sink);
}

}  // namespace tavrel
