// Registration of a server library's type library and classes in the
// registry file, the file's location, and the listing of its classes.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "last_error.h"
#include "registry_records.h"
#include "tv/export_guard.h"

namespace tv::component {
namespace {

// Set by ComponentSetRegistryPath and shared by all threads; while it is empty, RegistryPath reads
// the environment on every call.
std::string g_registryPath;  // "" means the default location

constexpr char kDefaultFolder[] = "tavrel";
constexpr char kDefaultFile[] = "components.reg";
// The proxy of dispatch interfaces, recorded for every interface as the
// platform's type library registration does.
constexpr char kDispatchProxyClsid[] = "{00020420-0000-0000-C000-000000000046}";
// The sub-key of a type library version that names its file on this system.
constexpr char kPlatformKey[] = "linux";

// Copies into a fixed array, cutting at N-1 characters and always terminating. A null value gives
// "". For example, N = 39 holds a whole braced GUID.
template <size_t N>
void Copy(char (&out)[N], const std::string* value) {
  std::snprintf(out, N, "%s", value ? value->c_str() : "");
}

// Major 1, minor 0 gives "1.0".
std::string VersionText(const TvTypeLibInfo& lib) {
  return std::to_string(lib.majorVersion) + "." + std::to_string(lib.minorVersion);
}

std::string TypeLibKey(const TvTypeLibInfo& lib) {
  return "TypeLib\\" + GuidText(lib.libid) + "\\" + VersionText(lib);
}

// Absolute path of the shared object that holds address.
bool LibraryPath(const void* address, std::string& path) {
  // dladdr names the shared object mapping address. If weakly_canonical fails, the name as dladdr
  // reported it is kept, so registration still goes ahead.
  Dl_info info{};
  if (!address || !dladdr(address, &info) || !info.dli_fname) return false;
  std::error_code ec;
  const auto absolute = std::filesystem::weakly_canonical(info.dli_fname, ec);
  path = ec ? std::string(info.dli_fname) : absolute.string();
  return true;
}

// Loads the registry file under its lock, applies edit and saves it.
template <class F>
bool Edit(F&& edit) {
  // The lock is taken before the load and held past the save, so two processes editing at once
  // cannot drop each other's changes. Load and save failures record the file's error. An edit that
  // returns false writes nothing and must record its own error.
  const std::string path = RegistryPath();
  RegistryLock lock(path);
  RegistryFile reg;
  if (!reg.Load(path)) {
    ComponentSetLastError(reg.error().c_str());
    return false;
  }
  if (!edit(reg)) return false;
  if (!reg.Save(path)) {
    ComponentSetLastError(reg.error().c_str());
    return false;
  }
  return true;
}

// Visits the dispatch and event interfaces of every class, skipping null classes and absent
// interfaces. An interface shared by two classes is visited twice; its values are simply set
// again.
template <class F>
void ForEachInterface(const TvServerRegistration& server, F&& f) {
  for (int32_t i = 0; i < server.classCount; ++i) {
    const TvClassInfo* c = server.classes[i];
    if (!c) continue;
    if (c->dispatch) f(*c->dispatch);
    if (c->events) f(*c->events);
  }
}

// Needs server.typeLib non-null, which the caller checks. The LCID is written as unpadded
// lower-case hex: 0x409 gives "409", so the library path lands under
// TypeLib\{libid}\1.0\409\linux.
void WriteTypeLib(RegistryFile& reg, const TvServerRegistration& server,
                  const std::string& library) {
  const TvTypeLibInfo& lib = *server.typeLib;
  const std::string key = TypeLibKey(lib);
  char lcid[16];
  std::snprintf(lcid, sizeof lcid, "%x", static_cast<unsigned>(lib.lcid));
  // With no help string, the library's name becomes the key's default value.
  reg.SetValue(key, "", lib.helpString ? lib.helpString : lib.name);
  reg.SetValue(key + "\\" + lcid + "\\" + kPlatformKey, "", library);
  reg.SetValue(key + "\\FLAGS", "", "0");
  // HELPDIR is the folder holding the library: "/usr/lib/x/libx.so" gives "/usr/lib/x".
  reg.SetValue(key + "\\HELPDIR", "", std::filesystem::path(library).parent_path().string());
  ForEachInterface(server, [&](const TvInterfaceInfo& iface) {
    const std::string ikey = "Interface\\" + GuidText(iface.iid);
    reg.SetValue(ikey, "", iface.name ? iface.name : "");
    reg.SetValue(ikey + "\\ProxyStubClsid32", "", kDispatchProxyClsid);
    reg.SetValue(ikey + "\\TypeLib", "", GuidText(lib.libid));
    reg.SetValue(ikey + "\\TypeLib", "Version", VersionText(lib));
  });
}

bool ClassDataComplete(const TvClassInfo* c) {
  // ProgID and type name must be non-empty; the threading model need only be non-null, so ""
  // passes.
  return c && c->progId && *c->progId && c->typeName && *c->typeName && c->threadingModel;
}

// Writes both directions of the ProgID and CLSID mapping that object creation and
// ComponentFindClass read. Controls also get the Control key, which ReadClassRecord turns into
// isControl, plus a ToolboxBitmap32 value of the form "library, index".
void WriteClass(RegistryFile& reg, const TvTypeLibInfo& lib, const TvClassInfo& c,
                const std::string& library) {
  const std::string clsid = GuidText(c.clsid);
  const std::string key = ClassKey(clsid);
  reg.SetValue(key, "", c.typeName);
  reg.SetValue(key + "\\InprocServer32", "", library);
  reg.SetValue(key + "\\InprocServer32", "ThreadingModel", c.threadingModel);
  reg.SetValue(key + "\\ProgID", "", c.progId);
  reg.SetValue(key + "\\TypeLib", "", GuidText(lib.libid));
  reg.SetValue(key + "\\Version", "", VersionText(lib));
  if (c.kind == TV_CLASS_CONTROL) {
    reg.CreateKey(key + "\\Control");
    reg.SetValue(key + "\\MiscStatus", "", "0");
    reg.SetValue(key + "\\MiscStatus\\1", "", std::to_string(c.miscStatus));
    reg.SetValue(key + "\\ToolboxBitmap32", "", library + ", " + std::to_string(c.toolboxBitmap));
  }
  // A ProgID already held by another class is repointed to this CLSID.
  reg.SetValue(c.progId, "", c.typeName);
  reg.SetValue(std::string(c.progId) + "\\CLSID", "", clsid);
}

// The class key always goes. The ProgID goes only while it still names this CLSID, so a ProgID
// another class has taken over survives.
void RemoveClass(RegistryFile& reg, const TvClassInfo& c) {
  const std::string clsid = GuidText(c.clsid);
  reg.DeleteTree(ClassKey(clsid));
  if (!c.progId) return;
  const std::string* owner = reg.Value(std::string(c.progId) + "\\CLSID");
  TvGuid recorded{};
  if (owner && GuidFromText(owner->c_str(), &recorded) &&
      std::memcmp(&recorded, &c.clsid, sizeof recorded) == 0) {
    reg.DeleteTree(c.progId);
  }
}

}  // namespace

std::string RegistryPath() {
  if (!g_registryPath.empty()) return g_registryPath;
  namespace fs = std::filesystem;
  const char* data = std::getenv("XDG_DATA_HOME");
  fs::path base;
  // A relative XDG_DATA_HOME is ignored. With HOME=/home/u the result is
  // /home/u/.local/share/tavrel/components.reg; with neither variable set, /tmp is the base.
  if (data && *data == '/') {
    base = data;
  } else {
    const char* home = std::getenv("HOME");
    base = fs::path(home && *home ? home : "/tmp") / ".local" / "share";
  }
  return (base / kDefaultFolder / kDefaultFile).string();
}

std::string GuidText(const TvGuid& guid) {
  char text[39];
  GuidToText(&guid, text);
  return text;
}

std::string ClassKey(const std::string& clsid) {
  return "CLSID\\" + clsid;
}

// Returns false and leaves r untouched when the class names no server library. Otherwise r is
// reset first, so values missing from the file come back as empty strings.
bool ReadClassRecord(const RegistryFile& reg, const std::string& clsid, TvClassRecord& r) {
  const std::string key = ClassKey(clsid);
  const std::string* library = reg.Value(key + "\\InprocServer32");
  if (!library) return false;
  r = TvClassRecord{};
  Copy(r.clsid, &clsid);
  Copy(r.progId, reg.Value(key + "\\ProgID"));
  Copy(r.typeName, reg.Value(key));
  Copy(r.library, library);
  Copy(r.threadingModel, reg.Value(key + "\\InprocServer32", "ThreadingModel"));
  Copy(r.typeLib, reg.Value(key + "\\TypeLib"));
  Copy(r.version, reg.Value(key + "\\Version"));
  r.isControl = reg.HasKey(key + "\\Control") ? 1 : 0;
  return true;
}

}  // namespace tv::component

namespace tc = tv::component;
using tv::Guarded;

extern "C" void ComponentSetRegistryPath(const char* path) {
  tv::Guarded([&] { tc::g_registryPath = path ? path : ""; });
}

extern "C" int32_t ComponentGetRegistryPath(char* out, int32_t cap) {
  return Guarded(-1, [&] {
    const std::string path = tc::RegistryPath();
    // Fails when the path and its terminator do not fit: a 30-character path needs cap of at least
    // 31. On success, returns the length without the terminator.
    if (!out || cap <= 0 || path.size() >= static_cast<size_t>(cap)) return -1;
    std::memcpy(out, path.c_str(), path.size() + 1);
    return static_cast<int32_t>(path.size());
  });
}

// The type library and the classes go into the registry file with one
// save: a call that fails, out of memory included, leaves the file as it was.
extern "C" TvResult ComponentRegisterServer(const TvServerRegistration* server,
                                            const void* addressInLibrary) {
  return Guarded(TV_SELFREG_E_TYPELIB, [&] {
    // All input is checked before the file is locked or read.
    if (!server || !server->typeLib || !server->typeLib->name ||
        (server->classCount > 0 && !server->classes)) {
      return tc::Fail(TV_SELFREG_E_TYPELIB, "no type library to register");
    }
    std::string library;
    if (!tc::LibraryPath(addressInLibrary, library)) {
      return tc::Fail(TV_SELFREG_E_TYPELIB, "the server library's path is unknown");
    }
    // Every class is checked before any is written, so one incomplete or null entry fails the
    // whole call with TV_SELFREG_E_CLASS and the file is left unchanged.
    for (int32_t i = 0; i < server->classCount; ++i) {
      if (!tc::ClassDataComplete(server->classes[i])) {
        return tc::Fail(TV_SELFREG_E_CLASS, "class " + std::to_string(i) +
                                                " lacks its ProgID, type name or threading model");
      }
    }
    const bool ok = tc::Edit([&](tc::RegistryFile& reg) {
      tc::WriteTypeLib(reg, *server, library);
      for (int32_t i = 0; i < server->classCount; ++i) {
        tc::WriteClass(reg, *server->typeLib, *server->classes[i], library);
      }
      return true;
    });
    // A load or save failure becomes TV_SELFREG_E_TYPELIB; Edit has already recorded the file's
    // error text.
    return ok ? TV_S_OK : TV_SELFREG_E_TYPELIB;
  });
}

extern "C" TvResult ComponentUnregisterServer(const TvServerRegistration* server) {
  return Guarded(TV_SELFREG_E_TYPELIB, [&] {
    // Unlike registration, the type library needs no name here.
    if (!server || !server->typeLib || (server->classCount > 0 && !server->classes)) {
      return tc::Fail(TV_SELFREG_E_TYPELIB, "no type library to unregister");
    }
    const bool ok = tc::Edit([&](tc::RegistryFile& reg) {
      const TvTypeLibInfo& lib = *server->typeLib;
      const std::string key = tc::TypeLibKey(lib);
      // Unregistering a version that is not registered, such as a second unregister, fails and
      // saves nothing.
      if (!reg.HasKey(key)) {
        ComponentSetLastError(("type library " + key + " is not registered").c_str());
        return false;
      }
      reg.DeleteTree(key);
      const std::string parent = "TypeLib\\" + tc::GuidText(lib.libid);
      // The libid key goes only once its last version is removed, so other versions stay
      // registered.
      if (reg.SubKeys(parent).empty()) reg.DeleteTree(parent);
      tc::ForEachInterface(*server, [&](const TvInterfaceInfo& iface) {
        reg.DeleteTree("Interface\\" + tc::GuidText(iface.iid));
      });
      for (int32_t i = 0; i < server->classCount; ++i) {
        if (server->classes[i]) tc::RemoveClass(reg, *server->classes[i]);
      }
      return true;
    });
    return ok ? TV_S_OK : TV_SELFREG_E_TYPELIB;
  });
}

namespace tv::component {
namespace {
// The CLSIDs of the registered classes that name a server library.
std::vector<std::string> RegisteredClasses(const RegistryFile& reg) {
  std::vector<std::string> out;
  for (const std::string& clsid : reg.SubKeys("CLSID")) {
    if (reg.Value(ClassKey(clsid) + "\\InprocServer32")) out.push_back(clsid);
  }
  return out;
}
}  // namespace
}  // namespace tv::component

extern "C" int32_t ComponentClassCount(void) {
  return Guarded(0, [] {
    tc::RegistryFile reg;
    // A failed load is ignored: Load has already emptied the keys, so an unreadable file counts as
    // zero classes.
    reg.Load(tc::RegistryPath());
    return static_cast<int32_t>(tc::RegisteredClasses(reg).size());
  });
}

extern "C" TvResult ComponentGetClass(int32_t index, TvClassRecord* record) {
  return Guarded(TV_E_OUTOFMEMORY, [&] {
    if (!record) return tc::Fail(TV_E_POINTER, "ComponentGetClass: null record");
    tc::RegistryFile reg;
    // The file is read again on every call, so the index refers to the list as it stands now.
    if (!reg.Load(tc::RegistryPath())) return tc::Fail(TV_E_INVALIDARG, reg.error());
    const auto classes = tc::RegisteredClasses(reg);
    if (index < 0 || static_cast<size_t>(index) >= classes.size()) {
      return tc::Fail(TV_E_INVALIDARG, "no class of index " + std::to_string(index));
    }
    // The result can be ignored, since RegisteredClasses kept only classes that name a library.
    tc::ReadClassRecord(reg, classes[static_cast<size_t>(index)], *record);
    return TV_S_OK;
  });
}

extern "C" TvResult ComponentFindClass(const char* progId, TvClassRecord* record) {
  return Guarded(TV_E_OUTOFMEMORY, [&] {
    if (!progId || !record) return tc::Fail(TV_E_POINTER, "ComponentFindClass: null pointer");
    tc::RegistryFile reg;
    if (!reg.Load(tc::RegistryPath())) return tc::Fail(TV_REGDB_E_CLASSNOTREG, reg.error());
    // The ProgID is matched regardless of case, since RegistryFile compares key paths lower-cased.
    const std::string* clsid = reg.Value(std::string(progId) + "\\CLSID");
    if (!clsid || !tc::ReadClassRecord(reg, *clsid, *record)) {
      return tc::Fail(TV_REGDB_E_CLASSNOTREG, std::string("ProgID ") + progId +
                                                  " is not registered in " + tc::RegistryPath());
    }
    return TV_S_OK;
  });
}
