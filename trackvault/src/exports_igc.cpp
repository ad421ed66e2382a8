// Exports of the IGC files. No exception leaves an export: running out of
// memory while reading or writing is a failure result.
#include <new>

#include "igc/igc_file.h"
#include "store/track_store.h"
#include "trackvault/trackvault.h"

extern "C" {

int32_t ReadIGCFile_TVTK(const char* path, int32_t kind) {
  try {
    return tv::igc::ReadIgcFile(tv::TheStore(), path, kind);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int32_t WriteIGCFile_TVTK(const char* path, int32_t kind, const char* competitionId,
                          const char* datum) {
  try {
    return tv::igc::WriteIgcFile(tv::TheStore(), path, kind, competitionId, datum);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

}  // extern "C"
