// Creating objects by ProgID: the registry look-up, the loaded server
// libraries, and registration of a library as an installer does it.
#include <dlfcn.h>

#include <map>
#include <string>

#include "last_error.h"
#include "registry_records.h"
#include "tv/export_guard.h"

namespace tv::component {
namespace {

// Server libraries loaded by CreateControl, by path; each stays loaded until
// ComponentFreeUnusedLibraries finds it unused.
std::map<std::string, void*>& LoadedLibraries() {
  // Built on first use and shared by object creation, registration calls and
  // ComponentFreeUnusedLibraries.
  static std::map<std::string, void*> libraries;
  return libraries;
}

// A path seen before returns its cached handle, so repeated creations reuse one dlopen. A failed
// dlopen is not cached, so the next call tries again. RTLD_NOW resolves every symbol at load, so a
// library with a missing dependency fails here rather than mid-call.
void* LoadServer(const std::string& path) {
  auto& loaded = LoadedLibraries();
  const auto it = loaded.find(path);
  if (it != loaded.end()) return it->second;
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle) loaded.emplace(path, handle);
  return handle;
}

std::string DlError() {
  const char* e = dlerror();
  return e ? e : "unknown error";
}

// Calls a registration entry point of a library, which stays loaded like
// the libraries of created objects.
TvResult CallRegistration(const char* path, const char* entry) {
  // A null or empty path is rejected before anything is loaded.
  if (!path || !*path) return Fail(TV_E_INVALIDARG, "no server library named");
  void* handle = LoadServer(path);
  if (!handle) {
    return Fail(TV_CO_E_DLLNOTFOUND, std::string("cannot load ") + path + ": " + DlError());
  }
  const auto fn = reinterpret_cast<TvDllRegisterServerFn>(dlsym(handle, entry));
  if (!fn) return Fail(TV_CO_E_ERRORINDLL, std::string(path) + " has no " + entry);
  return fn();
}

// Follows the registry chain: ProgID to "<ProgID>\CLSID", then the class key's InprocServer32 to
// the library. It then asks the library's DllGetClassObject for a class factory, and the factory
// for the control. *control is nulled first, so every failure leaves the caller holding null.
TvResult Create(const char* progId, TvControl** control) {
  if (!control) return Fail(TV_E_POINTER, "CreateControl: null result pointer");
  *control = nullptr;
  if (!progId || !*progId) return Fail(TV_E_INVALIDARG, "CreateControl: no ProgID");
  const std::string path = RegistryPath();
  RegistryFile reg;
  if (!reg.Load(path)) return Fail(TV_REGDB_E_CLASSNOTREG, reg.error());
  const std::string* clsidText = reg.Value(std::string(progId) + "\\CLSID");
  TvGuid clsid{};
  // A CLSID value that is not braced GUID text is treated like a missing one.
  if (!clsidText || !GuidFromText(clsidText->c_str(), &clsid)) {
    return Fail(TV_REGDB_E_CLASSNOTREG,
                std::string("ProgID ") + progId + " is not registered in " + path);
  }
  const std::string* library = reg.Value(ClassKey(*clsidText) + "\\InprocServer32");
  if (!library) {
    return Fail(TV_REGDB_E_CLASSNOTREG,
                "class " + *clsidText + " of " + progId + " has no server library in " + path);
  }
  void* handle = LoadServer(*library);
  if (!handle) {
    return Fail(TV_CO_E_DLLNOTFOUND, "cannot load " + *library + ": " + DlError());
  }
  const auto getClassObject =
      reinterpret_cast<TvDllGetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
  if (!getClassObject) return Fail(TV_CO_E_ERRORINDLL, *library + " has no DllGetClassObject");
  void* object = nullptr;
  TvResult r = getClassObject(&clsid, &TV_IID_IClassFactory, &object);
  if (r != TV_S_OK || !object) {
    // A library that reports success yet hands back no object still fails, with TV_E_FAIL.
    return Fail(r != TV_S_OK ? r : TV_E_FAIL,
                *library + " serves no class " + *clsidText + " (" + progId + ")");
  }
  auto* factory = static_cast<TvClassFactory*>(object);
  r = factory->vtbl->CreateInstance(factory, control);
  // The factory is released right after CreateInstance, on success and failure alike.
  factory->vtbl->Release(factory);
  if (r != TV_S_OK) {
    *control = nullptr;
    return Fail(r, std::string("the factory of ") + progId + " failed: " + ComponentErrorText(r));
  }
  return TV_S_OK;
}

}  // namespace
}  // namespace tv::component

namespace tc = tv::component;

extern "C" TvResult CreateControl(const char* progId, TvControl** control) {
  return tv::Guarded(TV_E_OUTOFMEMORY, [&] { return tc::Create(progId, control); });
}

// Closes each loaded library whose DllCanUnloadNow returns TV_S_OK. A library without that export
// stays loaded. Returns how many were closed.
extern "C" int32_t ComponentFreeUnusedLibraries(void) {
  return tv::Guarded(0, [] {
    int32_t freed = 0;
    auto& loaded = tc::LoadedLibraries();
    for (auto it = loaded.begin(); it != loaded.end();) {
      const auto canUnload =
          reinterpret_cast<TvDllCanUnloadNowFn>(dlsym(it->second, "DllCanUnloadNow"));
      if (canUnload && canUnload() == TV_S_OK) {
        dlclose(it->second);
        // erase returns the following entry, so the walk stays valid while removing.
        it = loaded.erase(it);
        ++freed;
      } else {
        ++it;
      }
    }
    return freed;
  });
}

// The library stays in the loaded set afterwards, where ComponentFreeUnusedLibraries can later
// close it.
extern "C" TvResult ComponentRegisterLibrary(const char* libraryPath) {
  return tv::Guarded(TV_E_OUTOFMEMORY,
                     [&] { return tc::CallRegistration(libraryPath, "DllRegisterServer"); });
}

extern "C" TvResult ComponentUnregisterLibrary(const char* libraryPath) {
  return tv::Guarded(TV_E_OUTOFMEMORY,
                     [&] { return tc::CallRegistration(libraryPath, "DllUnregisterServer"); });
}
