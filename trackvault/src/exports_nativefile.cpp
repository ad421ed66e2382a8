// Exports of the native track file, each inside the export guard.
#include "nativefile/native_file.h"
#include "trackvault/trackvault.h"
#include "tv/export_guard.h"

extern "C" {

int32_t Save_TVTK(const char* path) {
  return tv::Guarded(0, [&] { return tv::native::SaveNativeFile(tv::TheStore(), path); });
}

int32_t Load_TVTK(const char* path) {
  return tv::Guarded(0, [&] { return tv::native::LoadNativeFile(tv::TheStore(), path); });
}

}  // extern "C"
