// The four entry points of a control's server library, written once here
// and defined in each library by one line naming the function that gives
// its Module:
//
//   TV_SERVER_ENTRY_POINTS(tv::varioport::VarioportModule)
//
// Each runs inside the export guard: an exception (memory running out while
// the module is first made, above all) becomes the entry point's failure
// result.
#ifndef COMPONENT_SERVER_ENTRY_H
#define COMPONENT_SERVER_ENTRY_H

#include "component/server.h"

namespace tv::component {

// The Module of a server library; it may throw std::bad_alloc while it is
// first made.
using ModuleFunction = Module& (*)();

// DllCanUnloadNow: TV_S_OK when no object, factory or lock keeps the
// library, else TV_S_FALSE (also when the module cannot be made).
TvResult ServeCanUnloadNow(ModuleFunction module) noexcept;
// DllGetClassObject: the factory of a class; TV_E_OUTOFMEMORY when the
// module cannot be made.
TvResult ServeGetClassObject(ModuleFunction module, const TvGuid* clsid, const TvGuid* iid,
                             void** factory) noexcept;
// DllRegisterServer and DllUnregisterServer: TV_S_OK, TV_SELFREG_E_TYPELIB
// or TV_SELFREG_E_CLASS; a failure leaves the registry file as it was.
TvResult ServeRegisterServer(ModuleFunction module) noexcept;
TvResult ServeUnregisterServer(ModuleFunction module) noexcept;

}  // namespace tv::component

// Defines DllCanUnloadNow, DllGetClassObject, DllRegisterServer and
// DllUnregisterServer of the library over moduleFunction.
#define TV_SERVER_ENTRY_POINTS(moduleFunction)                                           \
  extern "C" __attribute__((visibility("default"))) TvResult DllCanUnloadNow(void) {     \
    return ::tv::component::ServeCanUnloadNow(moduleFunction);                           \
  }                                                                                      \
  extern "C" __attribute__((visibility("default"))) TvResult DllGetClassObject(          \
      const TvGuid* clsid, const TvGuid* iid, void** factory) {                          \
    return ::tv::component::ServeGetClassObject(moduleFunction, clsid, iid, factory);    \
  }                                                                                      \
  extern "C" __attribute__((visibility("default"))) TvResult DllRegisterServer(void) {   \
    return ::tv::component::ServeRegisterServer(moduleFunction);                         \
  }                                                                                      \
  extern "C" __attribute__((visibility("default"))) TvResult DllUnregisterServer(void) { \
    return ::tv::component::ServeUnregisterServer(moduleFunction);                       \
  }

#endif
