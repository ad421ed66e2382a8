// The work of a server library's four entry points.
#include "component/server_entry.h"

namespace tv::component {

// An exception here, including one from module() itself, answers TV_S_FALSE, so the library stays
// loaded.
TvResult ServeCanUnloadNow(ModuleFunction module) noexcept {
  return Guarded(TV_S_FALSE, [&] { return module().CanUnloadNow(); });
}

// Any exception, not only std::bad_alloc from a class's create, is reported as TV_E_OUTOFMEMORY.
TvResult ServeGetClassObject(ModuleFunction module, const TvGuid* clsid, const TvGuid* iid,
                             void** factory) noexcept {
  return Guarded(TV_E_OUTOFMEMORY, [&] { return module().GetClassObject(clsid, iid, factory); });
}

// An exception during registration is reported as a type library failure.
TvResult ServeRegisterServer(ModuleFunction module) noexcept {
  return Guarded(TV_SELFREG_E_TYPELIB, [&] { return module().RegisterServer(); });
}

TvResult ServeUnregisterServer(ModuleFunction module) noexcept {
  return Guarded(TV_SELFREG_E_TYPELIB, [&] { return module().UnregisterServer(); });
}

}  // namespace tv::component
