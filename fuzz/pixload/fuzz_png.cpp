// Feeds arbitrary bytes to IFReadPNG through a scratch file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "pixload/pixload.h"
#include "tv/platform.h"

namespace {
// Creates one temp file on the first call and reuses it for every input. The file is removed when
// the process exits.
const char* ScratchPath() {
  static char path[512];
  static bool made = false;
  if (!made) {
    const int fd = PlatformTempFile(nullptr, "fuzzpng", path, sizeof path);
    if (fd >= 0) close(fd);
    std::atexit([] { std::remove(path); });
    made = true;
  }
  return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* path = ScratchPath();
  FILE* f = std::fopen(path, "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  Dib* dib = nullptr;
  int32_t w = 0, h = 0, bits = 0;
  // On success the returned size must match the DIB header and the bit depth must be 8 or 24. The
  // DIB exists only on success, so it is freed only there.
  if (IFReadPNG(path, &dib, &w, &h, &bits)) {
    if (w != dib->header.width || h != dib->header.height || (bits != 8 && bits != 24))
      __builtin_trap();
    DibDelete(dib);
  }
  return 0;
}
