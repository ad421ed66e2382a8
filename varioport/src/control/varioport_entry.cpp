// The four server entry points of libvarioport.so.
#include "control/varioport_ctrl.h"
#include "tv/export_guard.h"
#include "varioport/varioport.h"

using tv::varioport::VarioportModule;

extern "C" TvResult DllCanUnloadNow(void) {
  return tv::Guarded(TV_S_FALSE, [] { return VarioportModule().CanUnloadNow(); });
}

extern "C" TvResult DllGetClassObject(const TvGuid* clsid, const TvGuid* iid, void** factory) {
  return tv::Guarded(TV_E_OUTOFMEMORY,
                     [&] { return VarioportModule().GetClassObject(clsid, iid, factory); });
}

extern "C" TvResult DllRegisterServer(void) {
  return tv::Guarded(TV_SELFREG_E_TYPELIB, [] { return VarioportModule().RegisterServer(); });
}

extern "C" TvResult DllUnregisterServer(void) {
  return tv::Guarded(TV_SELFREG_E_TYPELIB, [] { return VarioportModule().UnregisterServer(); });
}
