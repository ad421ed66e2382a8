// A test program that draws text but keeps no cairo object of its own links
// this environment: the font caches are emptied when the program ends.
#include <gtest/gtest.h>

#include "tv/font_caches.h"

namespace {

class FontCaches : public ::testing::Environment {
 public:
  void TearDown() override { tv::test::ReleaseFontCaches(); }
};

const auto* const kFontCaches = ::testing::AddGlobalTestEnvironment(new FontCaches);

}  // namespace
