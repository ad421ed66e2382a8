// Pictures drawn with cairo go to their files as every file the host
// writes does: into a replacement beside the target, put in place only when
// the whole picture was written.
#ifndef TAVREL_PNG_FILE_H
#define TAVREL_PNG_FILE_H

#include <cairo.h>

#include <string>

namespace tavrel {

// Writes the surface as a PNG file at path; false with the reason (a few
// words) in *error, the old file kept.
bool WritePngFile(cairo_surface_t* surface, const std::string& path, std::string* error);

// Empties cairo's and fontconfig's process-wide font caches, which drawing
// text fills and which would otherwise live until the program ends, so that
// leak checkers see only what was ours. No text may be drawn after it.
void ReleaseFontCaches();

}  // namespace tavrel

#endif
