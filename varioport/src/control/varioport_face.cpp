// Bitmap resource 201, the control's face: an instrument whose display
// shows a climb.
#include "control/varioport_ctrl.h"

namespace tv::varioport {
namespace {

using tv::component::kFaceSize;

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
  // Any character not listed, '.' among them, gets the background colour. Every value has alpha
  // 0xFF, so the whole face is opaque.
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

// The result is constexpr, so FaceFromRows runs at compile time and maps each character of
// kFaceRows to a pixel through Colour.
constexpr tv::component::FacePixels kFacePixels = tv::component::FaceFromRows(kFaceRows, Colour);

}  // namespace

// The Bitmap points into kFacePixels, a constant with static storage, so the pixels outlive every
// caller. It is square, kFaceSize by kFaceSize.
const tv::component::Bitmap& VarioportFace() {
  static const tv::component::Bitmap face = {kFaceSize, kFaceSize, kFacePixels.data()};
  return face;
}

}  // namespace tv::varioport
