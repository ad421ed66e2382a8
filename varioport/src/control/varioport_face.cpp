// Bitmap resource 201, the control's face: an instrument whose display
// shows a climb, and the property page's placeholder text.
#include <array>

#include "control/varioport_ctrl.h"

namespace tv::varioport {
namespace {

constexpr int32_t kFaceSize = 31;  // pixels, square

// One character per pixel; Colour gives its colour.
constexpr const char* kFaceRows[kFaceSize] = {
    "...............................", "...............................",
    "......###################......", ".....#bbbbbbbbbbbbbbbbbbb#.....",
    ".....#bbbbbbbbbbbbbbbbbbb#.....", ".....#bb###############bb#.....",
    ".....#bb#wwwwwwwwwwwww#bb#.....", ".....#bb#wwwwwwkwwwwww#bb#.....",
    ".....#bb#wwwwwkkkwwwww#bb#.....", ".....#bb#wwwwkkkkkwwww#bb#.....",
    ".....#bb#wwwkkkkkkkwww#bb#.....", ".....#bb#wwwwwkkkwwwww#bb#.....",
    ".....#bb#wwwwwkkkwwwww#bb#.....", ".....#bb#wwwwwkkkwwwww#bb#.....",
    ".....#bb#wwwwwkkkwwwww#bb#.....", ".....#bb#wwwwwkkkwwwww#bb#.....",
    ".....#bb#wwwwwwwwwwwww#bb#.....", ".....#bb###############bb#.....",
    ".....#bbbbbbbbbbbbbbbbbbb#.....", ".....#bbbbbbbbbbbbbbbbbbb#.....",
    ".....#bbbbbbbbbbbbbbbbbbb#.....", ".....#bbbyyybbyyybbyyybbb#.....",
    ".....#bbbyyybbyyybbyyybbb#.....", ".....#bbbyyybbyyybbyyybbb#.....",
    ".....#bbbbbbbbbbbbbbbbbbb#.....", ".....#bbbbbbbbbbbbbbbbbbb#.....",
    ".....#bbbbkbkbkbkbkbkbbbb#.....", ".....#bbbbbbbbbbbbbbbbbbb#.....",
    "......###################......", "...............................",
    "...............................",
};

// Opaque ARGB colours of the face's characters.
constexpr uint32_t Colour(char c) {
  switch (c) {
    case '#':
      return 0xFF202020;  // outline
    case 'b':
      return 0xFF3A3A46;  // body
    case 'w':
      return 0xFFB8D8A8;  // display
    case 'k':
      return 0xFF101010;  // climb arrow, speaker
    case 'y':
      return 0xFFF0C020;  // buttons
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

const tv::component::Bitmap& VarioportFace() {
  static const tv::component::Bitmap face = {kFaceSize, kFaceSize, kFacePixels.data()};
  return face;
}

void CVarioportPropPage::Draw(cairo_t* cr, int32_t x, int32_t y, int32_t, int32_t) {
  cairo_save(cr);
  cairo_set_font_size(cr, kPageFontSize);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  cairo_move_to(cr, x + kPageMargin, y + kPageMargin + font.ascent);
  cairo_show_text(cr, kPlaceholder);
  cairo_restore(cr);
}

}  // namespace tv::varioport
