// Exports of the POT files and the KML writer, each inside the export guard.
#include "kml/kml_writer.h"
#include "pot/pot_file.h"
#include "store/track_store.h"
#include "trackvault/trackvault.h"
#include "tv/export_guard.h"

using tv::TheStore;

extern "C" {

// Reads the file at path into the shared store that TheStore() returns. kind is passed through
// unchanged, and 0 is what the guard gives when the call fails.
int32_t ReadPOTFile_TVTK(const char* path, int32_t kind) {
  return tv::Guarded(0, [&] { return tv::ReadPotFile(TheStore(), path, kind); });
}

int32_t WritePOTFile_TVTK(const char* path, int32_t kind, const char* datumName,
                          const char* ellipsoidName, double dA, double dF, double dX, double dY,
                          double dZ) {
  return tv::Guarded(0, [&] {
    tv::PotDatum datum;
    // Null names become empty text, so the datum never takes a null pointer. The five numbers are
    // copied as given.
    datum.name = datumName ? datumName : "";
    datum.ellipsoid = ellipsoidName ? ellipsoidName : "";
    datum.dA = dA;
    datum.dF = dF;
    datum.dX = dX;
    datum.dY = dY;
    datum.dZ = dZ;
    return tv::WritePotFile(TheStore(), path, kind, datum);
  });
}

int32_t WriteKMLFile_TVTK(const char* path, int32_t kind) {
  return tv::Guarded(0, [&] { return tv::WriteKmlFile(TheStore(), path, kind); });
}

}  // extern "C"
