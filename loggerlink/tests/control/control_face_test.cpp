// The control's face and the property page, painted into cairo image
// surfaces and checked by their pixels.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "control_fixture.h"
#include "tv/painted_surface.h"

namespace tv::loggerlink::test {
namespace {

using tv::test::kHostColour;
using Surface = tv::test::PaintedSurface;

TEST(LoggerlinkFace, IsThe31PixelBitmapCopiedToTheTopLeftOfTheArea) {
  Surface s(60, 50);
  CLoggerlinkCtrl control([](auto) { return std::unique_ptr<SkyTraqLogger>(); });
  // An area larger than the face: only its top-left 31 x 31 pixels change.
  ASSERT_EQ(ControlDraw(control.Handle(), s.cr(), 10, 5, 45, 40), TV_S_OK);
  const tv::component::Bitmap& face = LoggerlinkFace();
  ASSERT_EQ(face.width, 31);
  ASSERT_EQ(face.height, 31);
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 60; ++x) {
      const bool inFace = x >= 10 && x < 41 && y >= 5 && y < 36;
      const uint32_t expected = inFace ? face.pixels[(y - 5) * 31 + (x - 10)] : kHostColour;
      ASSERT_EQ(s.At(x, y), expected) << x << "," << y;
    }
  }
  // Landmarks of the picture: background corner, antenna tip, screen,
  // track, outline.
  EXPECT_EQ(s.At(10, 5), 0xFFC0C0C0u);
  EXPECT_EQ(s.At(10 + 21, 5 + 0), 0xFFF0C020u);
  EXPECT_EQ(s.At(10 + 9, 5 + 11), 0xFFF4F4F4u);
  EXPECT_EQ(s.At(10 + 9, 5 + 19), 0xFF1E9E3Cu);
  EXPECT_EQ(s.At(10 + 5, 5 + 7), 0xFF202020u);
}

TEST(LoggerlinkFace, PropertyPageShowsItsPlaceholderTextInsideItsArea) {
  Surface s(400, 60);
  CLoggerlinkPropPage page;
  cairo_set_source_rgb(s.cr(), 0, 0, 0);
  ASSERT_EQ(ControlDraw(page.Handle(), s.cr(), 0, 20, 400, 40), TV_S_OK);
  int inked = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 400; ++x) {
      if (s.At(x, y) == kHostColour) continue;
      ++inked;
      EXPECT_GE(y, 20) << "ink above the page's area";
    }
  }
  EXPECT_GT(inked, 100);
}

}  // namespace
}  // namespace tv::loggerlink::test
