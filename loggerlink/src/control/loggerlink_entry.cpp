// The four server entry points of libloggerlink.so.
#include "control/loggerlink_ctrl.h"
#include "loggerlink/loggerlink.h"
#include "tv/export_guard.h"

using tv::loggerlink::LoggerlinkModule;

extern "C" TvResult DllCanUnloadNow(void) {
  return tv::Guarded(TV_S_FALSE, [] { return LoggerlinkModule().CanUnloadNow(); });
}

extern "C" TvResult DllGetClassObject(const TvGuid* clsid, const TvGuid* iid, void** factory) {
  return tv::Guarded(TV_E_OUTOFMEMORY,
                     [&] { return LoggerlinkModule().GetClassObject(clsid, iid, factory); });
}

extern "C" TvResult DllRegisterServer(void) {
  return tv::Guarded(TV_SELFREG_E_TYPELIB, [] { return LoggerlinkModule().RegisterServer(); });
}

extern "C" TvResult DllUnregisterServer(void) {
  return tv::Guarded(TV_SELFREG_E_TYPELIB, [] { return LoggerlinkModule().UnregisterServer(); });
}
