// The probe control library's four server entry points.
#include "probe_control.h"

#define PROBE_API extern "C" __attribute__((visibility("default")))

using tv::Guarded;

PROBE_API TvResult DllCanUnloadNow(void) {
  return Guarded(TV_S_FALSE, [] { return probe::TheModule().CanUnloadNow(); });
}
PROBE_API TvResult DllGetClassObject(const TvGuid* clsid, const TvGuid* iid, void** factory) {
  return Guarded(TV_E_OUTOFMEMORY,
                 [&] { return probe::TheModule().GetClassObject(clsid, iid, factory); });
}
PROBE_API TvResult DllRegisterServer(void) {
  return Guarded(TV_SELFREG_E_CLASS, [] { return probe::TheModule().RegisterServer(); });
}
PROBE_API TvResult DllUnregisterServer(void) {
  return Guarded(TV_SELFREG_E_CLASS, [] { return probe::TheModule().UnregisterServer(); });
}
