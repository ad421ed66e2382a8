// The control's face and the property page, painted into cairo image
// surfaces and checked by their pixels.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "control_fixture.h"
#include "tv/painted_surface.h"

namespace tv::varioport::test {
namespace {

using tv::test::kHostColour;
using Surface = tv::test::PaintedSurface;

TEST(VarioportFace, IsThe31PixelBitmapCopiedToTheTopLeftOfTheArea) {
  Surface s(60, 50);
  CVarioportCtrl control([](auto) { return std::unique_ptr<FlytecDevice>(); });
  // An area larger than the face: only its top-left 31 x 31 pixels change.
  ASSERT_EQ(ControlDraw(control.Handle(), s.cr(), 10, 5, 45, 40), TV_S_OK);
  const tv::component::Bitmap& face = VarioportFace();
  ASSERT_EQ(face.width, 31);
  ASSERT_EQ(face.height, 31);
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 60; ++x) {
      const bool inFace = x >= 10 && x < 41 && y >= 5 && y < 36;
      const uint32_t expected = inFace ? face.pixels[(y - 5) * 31 + (x - 10)] : kHostColour;
      ASSERT_EQ(s.At(x, y), expected) << x << "," << y;
    }
  }
  // Landmarks of the picture: background corner, display, the climb
  // arrow's tip, a button, outline.
  EXPECT_EQ(s.At(10, 5), 0xFFC0C0C0u);
  EXPECT_EQ(s.At(10 + 9, 5 + 6), 0xFFB8D8A8u);
  EXPECT_EQ(s.At(10 + 15, 5 + 7), 0xFF101010u);
  EXPECT_EQ(s.At(10 + 9, 5 + 21), 0xFFF0C020u);
  EXPECT_EQ(s.At(10 + 5, 5 + 5), 0xFF202020u);
}

TEST(VarioportFace, PropertyPageShowsItsPlaceholderTextInsideItsArea) {
  Surface s(400, 60);
  CVarioportPropPage page;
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
}  // namespace tv::varioport::test
