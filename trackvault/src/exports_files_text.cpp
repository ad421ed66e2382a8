// Exports of the POT files and the KML writer. Every export stops any
// exception (out of memory) at the boundary and reports failure.
#include <new>

#include "kml/kml_writer.h"
#include "pot/pot_file.h"
#include "store/track_store.h"
#include "trackvault/trackvault.h"

using tv::TheStore;

extern "C" {

int32_t ReadPOTFile_TVTK(const char* path, int32_t kind) {
  try {
    return tv::ReadPotFile(TheStore(), path, kind);
  } catch (...) {
    return 0;
  }
}

int32_t WritePOTFile_TVTK(const char* path, int32_t kind, const char* datumName,
                          const char* ellipsoidName, double dA, double dF, double dX, double dY,
                          double dZ) {
  try {
    tv::PotDatum datum;
    datum.name = datumName ? datumName : "";
    datum.ellipsoid = ellipsoidName ? ellipsoidName : "";
    datum.dA = dA;
    datum.dF = dF;
    datum.dX = dX;
    datum.dY = dY;
    datum.dZ = dZ;
    return tv::WritePotFile(TheStore(), path, kind, datum);
  } catch (...) {
    return 0;
  }
}

int32_t WriteKMLFile_TVTK(const char* path, int32_t kind) {
  try {
    return tv::WriteKmlFile(TheStore(), path, kind);
  } catch (...) {
    return 0;
  }
}

}  // extern "C"
