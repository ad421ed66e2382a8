// Registration of a server library in the registry file, creation by ProgID,
// the class factories and the unloading of unused libraries.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "component/host.h"
#include "probe_control.h"
#include "tv/testsupport.h"

namespace {

using tv::component::ControlRef;
using tv::component::Variant;

// Each test gets its own registry file inside a fresh temp folder. TearDown unloads libraries no
// longer in use and then goes back to the default path, so no test sees another's libraries or
// registry.
class RegistrationTest : public ::testing::Test {
 protected:
  void SetUp() override { ComponentSetRegistryPath(registry_.c_str()); }
  void TearDown() override {
    ComponentFreeUnusedLibraries();
    ComponentSetRegistryPath(nullptr);
  }
  tv::test::TempDir dir_;
  // dir_ is declared before this member, so it is already constructed when the path is built.
  std::string registry_ = dir_.file("reg/components.reg");
};

TEST_F(RegistrationTest, RegistryPathDefaultsUnderXdgDataHome) {
  // Clears the fixture's path so the default, derived from XDG_DATA_HOME, is used.
  ComponentSetRegistryPath(nullptr);
  const char* saved = std::getenv("XDG_DATA_HOME");
  const std::string keep = saved ? saved : "";
  setenv("XDG_DATA_HOME", "/data/home", 1);
  char path[256];
  EXPECT_GT(ComponentGetRegistryPath(path, sizeof path), 0);
  EXPECT_STREQ(path, "/data/home/tavrel/components.reg");
  // A 10-byte buffer cannot hold the path, so the call returns -1.
  EXPECT_EQ(ComponentGetRegistryPath(path, 10), -1);
  if (saved) {
    setenv("XDG_DATA_HOME", keep.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

TEST_F(RegistrationTest, RegisteredClassIsCreatedByProgId) {
  // PROBE_MODULE is the built probe library; registering it makes its ProgIDs creatable.
  ASSERT_EQ(ComponentRegisterLibrary(PROBE_MODULE), TV_S_OK);
  TvResult code = TV_E_FAIL;
  ControlRef probe = tv::component::Create(probe::kProgId, &code);
  ASSERT_EQ(code, TV_S_OK) << ComponentLastError();
  Variant sum;
  ASSERT_EQ(probe.Call("Add", {Variant(int32_t{2}).value(), Variant(int16_t{3}).value()}, &sum),
            TV_S_OK);
  // Add(2, 3) called by name, returning 5.
  EXPECT_EQ(sum.AsLong(), 5);

  // The property page is a class of the same library.
  ControlRef page = tv::component::Create(probe::kPageProgId, &code);
  ASSERT_EQ(code, TV_S_OK);
  EXPECT_STREQ(ControlGetClassInfo(page.get())->caption, "General");
}

// The library path is stored as its resolved absolute form, which is why the expected value comes
// from realpath.
TEST_F(RegistrationTest, RegistryRecordsTheClassesAndTheTypeLibrary) {
  ASSERT_EQ(ComponentRegisterLibrary(PROBE_MODULE), TV_S_OK);
  ASSERT_EQ(ComponentClassCount(), 2);
  TvClassRecord r{};
  ASSERT_EQ(ComponentFindClass(probe::kProgId, &r), TV_S_OK);
  EXPECT_STREQ(r.clsid, "{5EAD0001-1111-4222-8333-000000000001}");
  EXPECT_STREQ(r.typeName, "Probe Control");
  EXPECT_STREQ(r.threadingModel, "Apartment");
  EXPECT_STREQ(r.typeLib, "{5EAD0005-1111-4222-8333-000000000005}");
  // The type library's version fields 1 and 2 become "1.2".
  EXPECT_STREQ(r.version, "1.2");
  EXPECT_EQ(r.isControl, 1);
  char resolved[PATH_MAX];
  ASSERT_NE(realpath(PROBE_MODULE, resolved), nullptr);
  EXPECT_STREQ(r.library, resolved);
  ASSERT_EQ(ComponentFindClass(probe::kPageProgId, &r), TV_S_OK);
  EXPECT_EQ(r.isControl, 0);

  // The registry is checked for whole sections in the file format: class, control flag, MiscStatus
  // (0x20091 in decimal), ProgID, type library, interface and server path.
  const std::string text = tv::test::ReadFile(registry_);
  const std::string clsid = "[CLSID\\{5EAD0001-1111-4222-8333-000000000001}";
  for (const std::string& line :
       {clsid + "]\n@=\"Probe Control\"\n", clsid + "\\Control]\n",
        clsid + "\\MiscStatus\\1]\n@=\"131217\"\n",
        std::string("[PROBE.ProbeCtrl.1\\CLSID]\n@=\"{5EAD0001-1111-4222-8333-000000000001}\"\n"),
        std::string("[TypeLib\\{5EAD0005-1111-4222-8333-000000000005}\\1.2]\n"
                    "@=\"Probe control module\"\n"),
        std::string("[Interface\\{5EAD0003-1111-4222-8333-000000000003}]\n@=\"_DProbe\"\n"),
        clsid + "\\InprocServer32]\n@=\"" + resolved + "\"\n\"ThreadingModel\"=\"Apartment\"\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  // Registering again changes nothing.
  ASSERT_EQ(ComponentRegisterLibrary(PROBE_MODULE), TV_S_OK);
  // Registering an already registered library leaves the file byte for byte the same.
  EXPECT_EQ(tv::test::ReadFile(registry_), text);
}

TEST_F(RegistrationTest, UnregisterRemovesWhatRegisterWrote) {
  ASSERT_EQ(ComponentRegisterLibrary(PROBE_MODULE), TV_S_OK);
  ASSERT_EQ(ComponentUnregisterLibrary(PROBE_MODULE), TV_S_OK);
  EXPECT_EQ(ComponentClassCount(), 0);
  const std::string text = tv::test::ReadFile(registry_);
  EXPECT_EQ(text.find("Probe"), std::string::npos) << text;
  EXPECT_EQ(text.find("5EAD"), std::string::npos) << text;
  // Starts as a non-null value so that the test can see the call resets it to nullptr on failure.
  TvControl* control = reinterpret_cast<TvControl*>(1);
  EXPECT_EQ(CreateControl(probe::kProgId, &control), TV_REGDB_E_CLASSNOTREG);
  EXPECT_EQ(control, nullptr);
  // A type library that is not registered cannot be unregistered.
  EXPECT_EQ(ComponentUnregisterLibrary(PROBE_MODULE), TV_SELFREG_E_TYPELIB);
}

// A folder occupies the registry file's path, so both register and unregister fail at their first
// write, the type library step.
TEST_F(RegistrationTest, UnwritableRegistryFailsAtTheTypeLibrary) {
  // A folder where the file should be: nothing can be written there.
  ASSERT_EQ(mkdir(dir_.file("reg").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(registry_.c_str(), 0755), 0);
  EXPECT_EQ(ComponentRegisterLibrary(PROBE_MODULE), TV_SELFREG_E_TYPELIB);
  EXPECT_EQ(ComponentUnregisterLibrary(PROBE_MODULE), TV_SELFREG_E_TYPELIB);
}

// A copy of the class info with no ProgID. With no library address the call fails at the type
// library; with a non-null address it gets past that and fails at the class, registering nothing.
TEST_F(RegistrationTest, IncompleteClassDataFailsAtTheClasses) {
  TvClassInfo broken = probe::ProbeCtrl::Info();
  broken.progId = nullptr;
  const TvClassInfo* classes[] = {&broken};
  const TvTypeLibInfo lib = {{0x5EAD0009, 1, 2, {3}}, "BROKENLib", nullptr, nullptr, 1, 0, 0};
  const TvServerRegistration server = {&lib, 1, classes};
  EXPECT_EQ(ComponentRegisterServer(&server, nullptr), TV_SELFREG_E_TYPELIB);  // no library
  EXPECT_EQ(ComponentRegisterServer(&server, reinterpret_cast<const void*>(&ComponentClassCount)),
            TV_SELFREG_E_CLASS);
  EXPECT_EQ(ComponentClassCount(), 0);
}

// A file without the header is neither used for lookup nor replaced on registration; its text
// stays as it was.
TEST_F(RegistrationTest, DamagedRegistryIsNeitherReadNorOverwritten) {
  tv::test::TempDir other;
  const std::string path = other.write("bad.reg", "not a registry\n[CLSID]\n");
  ComponentSetRegistryPath(path.c_str());
  TvControl* control = nullptr;
  EXPECT_EQ(CreateControl(probe::kProgId, &control), TV_REGDB_E_CLASSNOTREG);
  EXPECT_EQ(std::string(ComponentLastError()),
            "registry file " + path + " is damaged (no registry header)");
  EXPECT_EQ(ComponentRegisterLibrary(PROBE_MODULE), TV_SELFREG_E_TYPELIB);
  EXPECT_EQ(tv::test::ReadFile(path), "not a registry\n[CLSID]\n");
}

TEST_F(RegistrationTest, CreationFailuresNameTheirCause) {
  TvControl* control = nullptr;
  EXPECT_EQ(CreateControl(probe::kProgId, &control), TV_REGDB_E_CLASSNOTREG);
  EXPECT_EQ(std::string(ComponentLastError()),
            std::string("ProgID PROBE.ProbeCtrl.1 is not registered in ") + registry_);
  // An empty ProgID gives TV_E_INVALIDARG, and a null out pointer gives TV_E_POINTER.
  EXPECT_EQ(CreateControl("", &control), TV_E_INVALIDARG);
  EXPECT_EQ(CreateControl(probe::kProgId, nullptr), TV_E_POINTER);

  // A registered library that is gone.
  tv::test::TempDir lib;
  const std::string copy = lib.file("libprobe.so");
  tv::test::WriteFile(copy, tv::test::ReadFile(PROBE_MODULE));
  ASSERT_EQ(ComponentRegisterLibrary(copy.c_str()), TV_S_OK);
  // Unloads whatever of the copy is loaded before the file is deleted.
  ComponentFreeUnusedLibraries();
  ASSERT_EQ(std::remove(copy.c_str()), 0);
  EXPECT_EQ(CreateControl(probe::kProgId, &control), TV_CO_E_DLLNOTFOUND);
  // Registering a path that no longer exists fails the same way creation does.
  EXPECT_EQ(ComponentRegisterLibrary(copy.c_str()), TV_CO_E_DLLNOTFOUND);
}

TEST_F(RegistrationTest, ClassFactoriesAndUnloading) {
  // Loads the library directly, outside the registry, to call its entry points.
  void* module = dlopen(PROBE_MODULE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr);
  auto getClassObject = reinterpret_cast<TvDllGetClassObjectFn>(dlsym(module, "DllGetClassObject"));
  auto canUnloadNow = reinterpret_cast<TvDllCanUnloadNowFn>(dlsym(module, "DllCanUnloadNow"));
  ASSERT_TRUE(getClassObject && canUnloadNow);
  // Nothing has been handed out yet, so the library may unload.
  EXPECT_EQ(canUnloadNow(), TV_S_OK);

  const TvGuid clsid = probe::ProbeCtrl::Info().clsid;
  const TvGuid unknown = {1, 2, 3, {4}};
  void* object = nullptr;
  EXPECT_EQ(getClassObject(&unknown, &TV_IID_IClassFactory, &object), TV_CLASS_E_CLASSNOTAVAILABLE);
  // A known class asked for an unknown interface fails and leaves the out pointer null.
  EXPECT_EQ(getClassObject(&clsid, &unknown, &object), TV_E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  ASSERT_EQ(getClassObject(&clsid, &TV_IID_IClassFactory, &object), TV_S_OK);
  auto* factory = static_cast<TvClassFactory*>(object);
  EXPECT_EQ(canUnloadNow(), TV_S_FALSE);  // the factory is alive

  TvControl* control = nullptr;
  // The created object starts with one reference, which is why AddRef returns 2 and two Releases
  // bring it to 0.
  ASSERT_EQ(factory->vtbl->CreateInstance(factory, &control), TV_S_OK);
  factory->vtbl->Release(factory);
  EXPECT_EQ(canUnloadNow(), TV_S_FALSE);  // the object is alive
  EXPECT_EQ(ControlAddRef(control), 2u);
  EXPECT_EQ(ControlRelease(control), 1u);
  EXPECT_EQ(ControlRelease(control), 0u);
  EXPECT_EQ(canUnloadNow(), TV_S_OK);

  // Asking for IUnknown also returns the factory.
  ASSERT_EQ(getClassObject(&clsid, &TV_IID_IUnknown, &object), TV_S_OK);
  factory = static_cast<TvClassFactory*>(object);
  factory->vtbl->LockServer(factory, 1);
  factory->vtbl->Release(factory);
  // The lock holds the library even after the last factory reference is gone.
  EXPECT_EQ(canUnloadNow(), TV_S_FALSE);  // locked
  factory->vtbl->LockServer(factory, 0);
  EXPECT_EQ(canUnloadNow(), TV_S_OK);
  dlclose(module);
}

TEST_F(RegistrationTest, UnusedLibrariesAreUnloaded) {
  ASSERT_EQ(ComponentRegisterLibrary(PROBE_MODULE), TV_S_OK);
  {
    // While this reference lives, nothing can be unloaded, so the count freed is 0.
    ControlRef probe = tv::component::Create(probe::kProgId);
    ASSERT_TRUE(probe);
    EXPECT_EQ(ComponentFreeUnusedLibraries(), 0);
  }
  // The returned count is the number of libraries unloaded: 1 once the object is gone, 0 on the
  // call after that.
  EXPECT_EQ(ComponentFreeUnusedLibraries(), 1);
  EXPECT_EQ(ComponentFreeUnusedLibraries(), 0);
  EXPECT_TRUE(tv::component::Create(probe::kProgId));  // loaded again
}

TEST(GuidText, RegistryFormRoundTrips) {
  const TvGuid g = {0x0123ABCD, 0x4567, 0x89EF, {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10}};
  // 36 characters of GUID, two braces and the NUL make 39.
  char text[39];
  GuidToText(&g, text);
  EXPECT_STREQ(text, "{0123ABCD-4567-89EF-FEDC-BA9876543210}");
  TvGuid back{};
  // Hex digits are read in either case; the result is 1 on success and 0 otherwise.
  ASSERT_EQ(GuidFromText("{0123abcd-4567-89ef-fedc-ba9876543210}", &back), 1);
  EXPECT_EQ(std::memcmp(&back, &g, sizeof g), 0);
  for (const char* bad :
       {"0123ABCD-4567-89EF-FEDC-BA9876543210", "{0123ABCD-4567-89EF-FEDC-BA987654321}",
        "{0123ABCD-4567-89EF-FEDCXBA9876543210}", "{0123ABCG-4567-89EF-FEDC-BA9876543210}"}) {
    // The rejects are, in order: no braces, a short last group, a wrong separator and a non-hex
    // digit.
    EXPECT_EQ(GuidFromText(bad, &back), 0) << bad;
  }
}

}  // namespace
