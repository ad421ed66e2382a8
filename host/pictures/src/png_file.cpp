/*
 * Streams a cairo surface into a PNG file through OutputFile, and frees the static font data of
 * cairo and fontconfig.
 */
#include "host/pictures/png_file.h"

#include <fontconfig/fontconfig.h>

#include "host/files/output_file.h"

namespace tavrel {
namespace {

cairo_status_t ToFile(void* closure, const unsigned char* data, unsigned int length) {
  // Each chunk goes straight to the file, and success is always reported to cairo.
  static_cast<OutputFile*>(closure)->Write({reinterpret_cast<const char*>(data), length});
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool WritePngFile(cairo_surface_t* surface, const std::string& path, std::string* error) {
  OutputFile file;
  if (!file.Create(path, error)) return false;
  const cairo_status_t status = cairo_surface_write_to_png_stream(surface, ToFile, &file);
  // The file is committed only after the whole stream has been written.
  if (status != CAIRO_STATUS_SUCCESS) {
    *error = cairo_status_to_string(status);
    return false;
  }
  return file.Commit(error);
}

void ReleaseFontCaches() {
  cairo_debug_reset_static_data();
  FcFini();
}

}  // namespace tavrel
