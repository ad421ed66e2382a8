// Bitmap resource 201, the control's face: a logger with a track on its
// screen, and the property page's placeholder text.
#include <array>

#include "control/loggerlink_ctrl.h"

namespace tv::loggerlink {
namespace {

constexpr int32_t kFaceSize = 31;  // pixels, square

// One character per pixel; kPalette gives its colour.
constexpr const char* kFaceRows[kFaceSize] = {
    ".....................yy........", "....................yyyy.......",
    "....................yyyy.......", ".....................##........",
    ".....................##........", ".....................##........",
    ".....................##........", ".....#####################.....",
    "....#bbbbbbbbbbbbbbbbbbbbb#....", "....#bbbbbbbbbbbbbbbbbbbbb#....",
    "....#bb#################bb#....", "....#bb#wwwwwwwwwwwwwrr#bb#....",
    "....#bb#wwwwwwwwwwwwrrr#bb#....", "....#bb#wwwwwwwwwwwgrrr#bb#....",
    "....#bb#wwwwwwwwwwgwwww#bb#....", "....#bb#wwwwwwwgwwgwwww#bb#....",
    "....#bb#wwwwwwgwggwwwww#bb#....", "....#bb#wwwgwwgwwwwwwww#bb#....",
    "....#bb#wwgwggwwwwwwwww#bb#....", "....#bb#wgwwwwwwwwwwwww#bb#....",
    "....#bb#wwwwwwwwwwwwwww#bb#....", "....#bb#################bb#....",
    "....#bbbbbbbbbbbbbbbbbbbbb#....", "....#bbbbbbbbbbbbbbbbbbbbb#....",
    "....#bbbbkkkbbkkkbbkkkbbbb#....", "....#bbbbkkkbbkkkbbkkkbbbb#....",
    "....#bbbbkkkbbkkkbbkkkbbbb#....", "....#bbbbbbbbbbbbbbbbbbbbb#....",
    "....#bbbbbbbbbbbbbbbbbbbbb#....", ".....#####################.....",
    "...............................",
};

// Opaque ARGB colours of the face's characters.
constexpr uint32_t Colour(char c) {
  switch (c) {
    case '#':
      return 0xFF202020;  // outline
    case 'b':
      return 0xFF1F4E8C;  // body
    case 'w':
      return 0xFFF4F4F4;  // screen
    case 'g':
      return 0xFF1E9E3C;  // track
    case 'r':
      return 0xFFD02020;  // position
    case 'y':
      return 0xFFF0C020;  // antenna
    case 'k':
      return 0xFF404040;  // buttons
    default:
      return 0xFFC0C0C0;  // background
  }
}

constexpr std::array<uint32_t, kFaceSize * kFaceSize> FacePixels() {
  std::array<uint32_t, kFaceSize * kFaceSize> pixels{};
  for (int32_t y = 0; y < kFaceSize; ++y) {
    for (int32_t x = 0; x < kFaceSize; ++x) pixels[y * kFaceSize + x] = Colour(kFaceRows[y][x]);
  }
  return pixels;
}

constexpr std::array<uint32_t, kFaceSize* kFaceSize> kFacePixels = FacePixels();

// Placeholder text of the property page: size in user units, margin from
// the page's top left.
constexpr double kPageFontSize = 12;
constexpr double kPageMargin = 8;

}  // namespace

const tv::component::Bitmap& LoggerlinkFace() {
  static const tv::component::Bitmap face = {kFaceSize, kFaceSize, kFacePixels.data()};
  return face;
}

void CLoggerlinkPropPage::Draw(cairo_t* cr, int32_t x, int32_t y, int32_t, int32_t) {
  cairo_save(cr);
  cairo_set_font_size(cr, kPageFontSize);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  cairo_move_to(cr, x + kPageMargin, y + kPageMargin + font.ascent);
  cairo_show_text(cr, kPlaceholder);
  cairo_restore(cr);
}

}  // namespace tv::loggerlink
