// The primary display size, a process-wide value the host sets.
#include "tv/dib.h"
#include "tv/export_guard.h"

namespace {
int32_t g_displayWidth = 1920;
int32_t g_displayHeight = 1080;
}  // namespace

extern "C" void PlatformSetDisplaySize(int32_t width, int32_t height) {
  tv::Guarded([&] {
    if (width >= 1) g_displayWidth = width;
    if (height >= 1) g_displayHeight = height;
  });
}

extern "C" void PlatformGetDisplaySize(int32_t* width, int32_t* height) {
  tv::Guarded([&] {
    if (width) *width = g_displayWidth;
    if (height) *height = g_displayHeight;
  });
}
