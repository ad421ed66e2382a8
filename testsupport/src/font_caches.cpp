/*
 * Releases cairo's static data and shuts fontconfig down, emptying font caches.
 */
#include "tv/font_caches.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

namespace tv::test {

void ReleaseFontCaches() {
  cairo_debug_reset_static_data();
  FcFini();
}

}  // namespace tv::test
