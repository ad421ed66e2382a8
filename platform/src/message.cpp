// Messages to the user go through a handler the host installs.
#include <cstdio>

#include "tv/export_guard.h"
#include "tv/platform.h"

namespace {
void DefaultHandler(const char* caption, const char* text, void*) {
  std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
}

TvMessageHandler g_handler = DefaultHandler;
void* g_user = nullptr;
}  // namespace

extern "C" void PlatformSetMessageHandler(TvMessageHandler handler, void* user) {
  tv::Guarded([&] {
    g_handler = handler ? handler : DefaultHandler;
    g_user = handler ? user : nullptr;
  });
}

// The handler is the host's: whatever it throws ends here.
extern "C" void PlatformMessageBox(const char* caption, const char* text) {
  tv::Guarded([&] { g_handler(caption ? caption : "", text ? text : "", g_user); });
}
