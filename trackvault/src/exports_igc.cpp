// Exports of the IGC files, each inside the export guard.
#include "igc/igc_file.h"
#include "store/track_store.h"
#include "trackvault/trackvault.h"
#include "tv/export_guard.h"

extern "C" {

int32_t ReadIGCFile_TVTK(const char* path, int32_t kind) {
  return tv::Guarded(0, [&] { return tv::igc::ReadIgcFile(tv::TheStore(), path, kind); });
}

int32_t WriteIGCFile_TVTK(const char* path, int32_t kind, const char* competitionId,
                          const char* datum) {
  return tv::Guarded(
      0, [&] { return tv::igc::WriteIgcFile(tv::TheStore(), path, kind, competitionId, datum); });
}

}  // extern "C"
