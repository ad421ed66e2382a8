// Drawing text fills cairo's and fontconfig's process-wide font caches; a
// test program that draws text links this file so that they are emptied when
// it ends, and the leak checker sees only what the code under test keeps.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

namespace {

class FontCaches : public ::testing::Environment {
 public:
  void TearDown() override {
    cairo_debug_reset_static_data();
    FcFini();
  }
};

const auto* const kFontCaches = ::testing::AddGlobalTestEnvironment(new FontCaches);

}  // namespace
