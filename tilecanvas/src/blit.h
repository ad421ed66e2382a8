// Drawing helpers over cairo: bitmaps into image surfaces, block and stretch
// copies with the nearest filter, and text placed by its top-left corner.
#ifndef TILECANVAS_BLIT_H
#define TILECANVAS_BLIT_H

#include <cairo.h>

#include <cstdint>

#include "tv/dib.h"

namespace tilecanvas {

struct Cell {
  int32_t x, y, width, height;  // pixels
};

// Copies the top-left `srcWidth` x `srcHeight` pixels of `dib` onto `cell` of
// the image surface, stretched with the nearest pixel when the sizes differ.
// Cell pixels the bitmap does not cover are white; the copy is clipped to
// the surface.
void CopyDibToSurface(cairo_surface_t* surface, const Cell& cell, const Dib* dib, int32_t srcWidth,
                      int32_t srcHeight);
// Fills `cell` of the image surface with white (the blank tile).
void FillWhite(cairo_surface_t* surface, const Cell& cell);
// Copies `source` pixels from (sx, sy) on, `sw` x `sh` of them, onto the
// `dest` rectangle of the context, stretched with the nearest pixel and
// without blending. The context's own source and state are kept.
void StretchCopy(cairo_t* dc, cairo_surface_t* source, int32_t sx, int32_t sy, int32_t sw,
                 int32_t sh, const Cell& dest);
// Writes text with the context's current font and source, its top-left corner at (x, y).
void TextAtTopLeft(cairo_t* dc, double x, double y, const char* text);

}  // namespace tilecanvas

#endif
