#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "tv/platform.h"

namespace tavrel {
namespace {

constexpr size_t kBufferSize = 1 << 18;  // bytes handed to the system per write
// Symbolic links followed from the given path before it counts as a loop.
constexpr int kMaxLinkHops = 40;

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file that writing `path` replaces: path itself, or the file the chain
// of symbolic links from path ends at (a link to nothing names the file to
// make). "" for a loop or an unreadable link.
std::string FinalTarget(const std::string& path) {
  std::string p = path;
  for (int hops = 0; hops <= kMaxLinkHops; ++hops) {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    std::string link(PATH_MAX + 1, '\0');
    const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
    if (n <= 0 || static_cast<size_t>(n) >= link.size()) return {};
    link.resize(static_cast<size_t>(n));
    p = link.front() == '/' ? link : DirectoryOf(p) + "/" + link;
  }
  return {};
}

// Mode of the new file: that of the file it replaces, else what the process
// gives a new file (0666 less its umask).
mode_t ModeFor(const std::string& target) {
  struct stat st;
  if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

OutputFile::~OutputFile() {
  Abandon();
}

bool OutputFile::Create(const std::string& path, std::string* error) {
  Abandon();
  target_ = FinalTarget(path);
  if (target_.empty()) {
    *error = "a loop of symbolic links";
    return false;
  }
  if (::access(target_.c_str(), F_OK) == 0 && ::access(target_.c_str(), W_OK) != 0) {
    *error = "permission denied";
    return false;
  }
  char temp[PATH_MAX];
  fd_ = PlatformTempFile(DirectoryOf(target_).c_str(), ".tavrel", temp, sizeof temp);
  if (fd_ < 0) {
    *error = std::strerror(errno);
    return false;
  }
  temp_ = temp;
  ::fchmod(fd_, ModeFor(target_));
  buffer_.resize(kBufferSize);
  used_ = 0;
  failure_ = 0;
  return true;
}

void OutputFile::Write(std::string_view text) {
  while (!text.empty()) {
    const size_t n = text.size() < kMaxReserve ? text.size() : kMaxReserve;
    char* p = Reserve(n);
    std::memcpy(p, text.data(), n);
    Advance(p + n);
    text.remove_prefix(n);
  }
}

void OutputFile::Flush() {
  size_t done = 0;
  while (done < used_ && failure_ == 0 && fd_ >= 0) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, used_ - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failure_ = n < 0 ? errno : ENOSPC;
    } else {
      done += static_cast<size_t>(n);
    }
  }
  used_ = 0;
}

bool OutputFile::Commit(std::string* error) {
  if (fd_ < 0) return false;
  Flush();
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && failure_ == 0) failure_ = errno;
  if (failure_ == 0 && std::rename(temp_.c_str(), target_.c_str()) != 0) failure_ = errno;
  if (failure_ != 0) {
    *error = std::strerror(failure_);
    ::unlink(temp_.c_str());
    temp_.clear();
    return false;
  }
  temp_.clear();
  return true;
}

void OutputFile::Abandon() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
    ::unlink(temp_.c_str());
  }
  temp_.clear();
  used_ = 0;
}

}  // namespace tavrel
