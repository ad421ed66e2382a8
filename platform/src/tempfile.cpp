// Temporary files made with mkstemp.
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tv/export_guard.h"
#include "tv/platform.h"

namespace {

int TempFile(const char* dir, const char* prefix, char* path, size_t cap) {
  std::string base;
  if (dir && *dir) {
    base = dir;
  } else {
    const char* env = std::getenv("TMPDIR");
    base = (env && *env) ? env : "/tmp";
  }
  if (base.back() != '/') base += '/';
  base += prefix ? prefix : "tv";
  base += "XXXXXX";
  if (!path || base.size() + 1 > cap) return -1;
  std::memcpy(path, base.c_str(), base.size() + 1);
  int fd = mkstemp(path);
  if (fd < 0) path[0] = 0;
  return fd;
}

}  // namespace

extern "C" int PlatformTempFile(const char* dir, const char* prefix, char* path, size_t cap) {
  return tv::Guarded(-1, [&] { return TempFile(dir, prefix, path, cap); });
}
