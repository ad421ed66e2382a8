#include "textout/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

#include "tv/platform.h"

namespace tv {
namespace {

constexpr size_t kBufferSize = 1 << 18;  // bytes handed to the system per write
// Symbolic links followed from the given path before it counts as a loop.
constexpr int kMaxLinkHops = 40;

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file that saving to `path` replaces: path itself, or the file that the
// chain of symbolic links starting at path ends at (a link whose target does
// not exist names the file to create). "" for a loop or an unreadable link.
std::string FinalTarget(const std::string& path) {
  std::string p = path;
  for (int hops = 0; hops <= kMaxLinkHops; ++hops) {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
    const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
    if (n <= 0 || static_cast<size_t>(n) >= link.size()) return {};
    link.resize(static_cast<size_t>(n));
    p = link.front() == '/' ? link : DirectoryOf(p) + "/" + link;
  }
  return {};
}

// False when the file exists and the process may not write it (its
// effective user and groups, as opening it for writing would be judged).
bool MayReplace(const std::string& target) {
  if (::faccessat(AT_FDCWD, target.c_str(), F_OK, AT_EACCESS) != 0) return true;
  return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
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

ReplacingFile::ReplacingFile() = default;

ReplacingFile::~ReplacingFile() {
  Abandon();
  delete[] buffer_;
}

bool ReplacingFile::Create(const char* path) {
  Abandon();
  if (!path || !*path) return false;
  if (!buffer_) buffer_ = new (std::nothrow) char[kBufferSize];
  if (!buffer_) return false;
  target_ = FinalTarget(path);
  if (target_.empty() || !MayReplace(target_)) return false;
  failed_ = false;
  used_ = 0;
  char temp[4096];
  fd_ = PlatformTempFile(DirectoryOf(target_).c_str(), ".tvout", temp, sizeof temp);
  if (fd_ < 0) return false;
  temp_ = temp;
  ::fchmod(fd_, ModeFor(target_));
  return true;
}

char* ReplacingFile::Reserve(size_t n) {
  if (used_ + n > kBufferSize) Flush();
  return buffer_ + used_;
}

void ReplacingFile::Write(std::string_view text) {
  if (text.size() >= kBufferSize) {  // a block of points: straight to the file
    Flush();
    WriteAll(text.data(), text.size());
    return;
  }
  while (!text.empty()) {
    const size_t n = text.size() < kMaxReserve ? text.size() : kMaxReserve;
    std::memcpy(Reserve(n), text.data(), n);
    Advance(n);
    text.remove_prefix(n);
  }
}

void ReplacingFile::Line(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void ReplacingFile::Flush() {
  WriteAll(buffer_, used_);
  used_ = 0;
}

void ReplacingFile::WriteAll(const char* data, size_t size) {
  size_t done = 0;
  while (done < size && !failed_ && fd_ >= 0) {
    const ssize_t n = ::write(fd_, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      failed_ = true;
    else
      done += static_cast<size_t>(n);
  }
}

bool ReplacingFile::Commit() {
  if (fd_ < 0) return false;
  Flush();
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) failed_ = true;
  if (failed_ || std::rename(temp_.c_str(), target_.c_str()) != 0) {
    ::unlink(temp_.c_str());
    temp_.clear();
    return false;
  }
  temp_.clear();
  return true;
}

void ReplacingFile::Abandon() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
    ::unlink(temp_.c_str());
  }
  temp_.clear();
  used_ = 0;
}

}  // namespace tv
