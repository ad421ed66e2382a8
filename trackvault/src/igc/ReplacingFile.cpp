// Temporary file beside the target, then rename.
#include "igc/ReplacingFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "tv/platform.h"

namespace tv::igc {

namespace {

constexpr size_t kStreamBuffer = 1 << 16;

// The folder of a path ("." for a bare file name).
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The mode the new file gets: the old file's, else what a plain create gives.
mode_t ModeFor(const std::string& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

ReplacingFile::~ReplacingFile() {
  Discard();
}

bool ReplacingFile::Open(const char* target) {
  if (!target || !*target || stream_) return false;
  target_ = target;
  char path[4096];
  const int fd = PlatformTempFile(FolderOf(target_).c_str(), ".tvtk-", path, sizeof path);
  if (fd < 0) return false;
  temp_ = path;
  stream_ = ::fdopen(fd, "wb");
  if (!stream_) {
    ::close(fd);
    Discard();
    return false;
  }
  std::setvbuf(stream_, nullptr, _IOFBF, kStreamBuffer);
  ok_ = ::fchmod(fd, ModeFor(target_)) == 0;
  return true;
}

void ReplacingFile::Write(std::string_view bytes) {
  if (!ok_ || !stream_) return;
  ok_ = std::fwrite(bytes.data(), 1, bytes.size(), stream_) == bytes.size();
}

bool ReplacingFile::Commit() {
  if (!stream_) return false;
  const bool closed = std::fclose(stream_) == 0;
  stream_ = nullptr;
  if (!ok_ || !closed || std::rename(temp_.c_str(), target_.c_str()) != 0) {
    Discard();
    return false;
  }
  temp_.clear();
  return true;
}

void ReplacingFile::Discard() {
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  ok_ = false;
}

}  // namespace tv::igc
