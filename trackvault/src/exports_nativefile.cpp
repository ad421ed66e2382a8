// Exports of the native track file.
#include "nativefile/native_file.h"
#include "trackvault/trackvault.h"

extern "C" {

int32_t Save_TVTK(const char* path) { return tv::native::SaveNativeFile(tv::TheStore(), path); }

int32_t Load_TVTK(const char* path) {
  try {
    return tv::native::LoadNativeFile(tv::TheStore(), path);
  } catch (...) {
    return 0;  // no memory for the records of a section
  }
}

}  // extern "C"
