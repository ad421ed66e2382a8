// Bitmap resource 201, the control's face: a logger with a track on its
// screen, and the property page's placeholder text.
#include "control/loggerlink_ctrl.h"

namespace tv::loggerlink {
namespace {

using tv::component::kFaceSize;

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

constexpr tv::component::FacePixels kFacePixels = tv::component::FaceFromRows(kFaceRows, Colour);

}  // namespace

const tv::component::Bitmap& LoggerlinkFace() {
  static const tv::component::Bitmap face = {kFaceSize, kFaceSize, kFacePixels.data()};
  return face;
}

}  // namespace tv::loggerlink
