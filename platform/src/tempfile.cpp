// Temporary files made with mkstemp, and the files that replace a saved file.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tv/export_guard.h"
#include "tv/platform.h"

namespace {

// Builds dir/prefixXXXXXX, falling back to $TMPDIR, then /tmp, and to the prefix "tv". mkstemp
// replaces the six X's and creates the file. Returns the descriptor, or -1 with errno set.
int TempFile(const char* dir, const char* prefix, char* path, size_t cap) {
  std::string base;
  if (dir && *dir) {
    base = dir;
  } else {
    const char* env = std::getenv("TMPDIR");
    base = (env && *env) ? env : "/tmp";
  }
  // Exactly one slash joins the folder and the prefix, whether or not the folder already ended in
  // one.
  if (base.back() != '/') base += '/';
  base += prefix ? prefix : "tv";
  base += "XXXXXX";
  // The comma expression sets errno and yields -1. The template plus its NUL must fit, so a 4-byte
  // buffer fails before any file is made.
  if (!path || base.size() + 1 > cap) return errno = ENAMETOOLONG, -1;
  std::memcpy(path, base.c_str(), base.size() + 1);
  int fd = mkstemp(path);
  // A failed mkstemp leaves path empty rather than holding the template.
  if (fd < 0) path[0] = 0;
  return fd;
}

// Symbolic links followed from the given path before it counts as a loop.
constexpr int kMaxLinkHops = 40;

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  // A bare name lies in the current directory, and a slash at the front alone is the root: "x/y"
  // gives "x" and "/a" gives "/".
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file that saving to `path` replaces: path itself, or the file the
// chain of symbolic links from path ends at. "" for a loop or an unreadable
// link.
std::string FinalTarget(const std::string& path) {
  std::string p = path;
  // Each pass follows one link. A path that is still a link after kMaxLinkHops links yields "",
  // and so does a link to itself.
  for (int hops = 0; hops <= kMaxLinkHops; ++hops) {
    struct stat st;
    // A missing path also ends the chain, so a dangling link resolves to the name that saving
    // would create.
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    // st_size is the length of the link text, with PATH_MAX used when it is 0. The extra byte
    // means a truncated read fills the whole buffer and is caught below.
    std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
    const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
    if (n <= 0 || static_cast<size_t>(n) >= link.size()) return {};
    link.resize(static_cast<size_t>(n));
    // Relative link text is resolved against the link's own directory: dir/link pointing to
    // sub/kept gives dir/sub/kept.
    p = link.front() == '/' ? link : DirectoryOf(p) + "/" + link;
  }
  return {};
}

bool CopyOut(const std::string& text, char* out, size_t cap) {
  if (!out || text.size() + 1 > cap) return false;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return true;
}

// Copies the resolved file into target and opens the temp file in that file's directory, because
// rename only works within one filesystem. Returns the descriptor, or -1 with errno set.
int OpenReplacement(const char* path, const char* prefix, char* target, size_t targetCap,
                    char* temp, size_t tempCap) {
  if (!path || !*path) return errno = ENOENT, -1;
  const std::string final = FinalTarget(path);
  if (final.empty()) return errno = ELOOP, -1;
  if (!CopyOut(final, target, targetCap)) return errno = ENAMETOOLONG, -1;
  mode_t mode;
  struct stat st;
  if (::stat(final.c_str(), &st) == 0) {
    // Only regular files are replaced: a FIFO or a directory gives EINVAL.
    if (!S_ISREG(st.st_mode)) return errno = EINVAL, -1;
    // Judged as opening it for writing would be: effective user and groups.
    if (::faccessat(AT_FDCWD, final.c_str(), W_OK, AT_EACCESS) != 0) return errno = EACCES, -1;
    // The replacement keeps every permission bit, including setuid, setgid and sticky, so 0640
    // stays 0640.
    mode = st.st_mode & 07777;
  } else {
    // The umask can only be read by setting it, so it is set to 0 and restored at once. A new file
    // gets 0666 less the mask: a mask of 022 gives 0644.
    mode = ::umask(0);
    ::umask(mode);
    mode = 0666 & ~mode;
  }
  const int fd = TempFile(DirectoryOf(final).c_str(), prefix, temp, tempCap);
  if (fd < 0) return -1;
  ::fchmod(fd, mode);
  return fd;
}

int WriteAll(int fd, const char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that takes 0 bytes would loop forever, so it counts as ENOSPC. The result is an
    // errno value, not -1.
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    done += static_cast<size_t>(n);
  }
  return 0;
}

// fd is always closed. An earlier failure, or an error from close, skips the rename and removes
// temp, so target stays as it was. Returns the first errno, or 0.
int CommitReplacement(int fd, const char* temp, const char* target, int failure) {
  // A failure passed in takes precedence over an error from close.
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0 && std::rename(temp, target) != 0) failure = errno;
  if (failure != 0) ::unlink(temp);
  return failure;
}

}  // namespace

extern "C" int PlatformWriteAll(int fd, const void* data, size_t size) {
  // Any exception becomes EIO, which fits the errno-style results of WriteAll.
  return tv::Guarded(EIO, [&] { return WriteAll(fd, static_cast<const char*>(data), size); });
}

extern "C" int PlatformCommitReplacement(int fd, const char* temp, const char* target,
                                         int failure) {
  return tv::Guarded(EIO, [&] { return CommitReplacement(fd, temp, target, failure); });
}

extern "C" void PlatformAbandonReplacement(int fd, const char* temp) {
  tv::Guarded([&] {
    ::close(fd);
    ::unlink(temp);
  });
}

extern "C" int PlatformOpenReplacement(const char* path, const char* prefix, char* target,
                                       size_t targetCap, char* temp, size_t tempCap) {
  return tv::Guarded(
      -1, [&] { return OpenReplacement(path, prefix, target, targetCap, temp, tempCap); });
}

extern "C" int PlatformTempFile(const char* dir, const char* prefix, char* path, size_t cap) {
  return tv::Guarded(-1, [&] { return TempFile(dir, prefix, path, cap); });
}
