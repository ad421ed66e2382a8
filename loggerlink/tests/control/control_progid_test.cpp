// The control as a host that knows only its ProgID sees it: registration of
// libloggerlink.so in the registry file and back, the server entry points'
// result codes, and a download from the simulated logger on a
// pseudo-terminal through a control created by ProgID.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "component/host.h"
#include "control_fixture.h"
#include "sim_pty/served.h"
#include "skytraq_sim/log_encode.h"
#include "skytraq_sim/logger_sim.h"
#include "tv/testsupport.h"

namespace tv::loggerlink::test {
namespace {

using tv::component::ControlRef;

constexpr char kClsid[] = "{4B6B1E95-C6B7-4380-A014-C7DCE6FCA173}";
constexpr char kLibid[] = "{6EF0E877-B7CB-447E-B72B-0F80D9947BA8}";

class ProgIdTest : public ::testing::Test {
 protected:
  void SetUp() override { ComponentSetRegistryPath(registry_.c_str()); }
  void TearDown() override {
    ComponentFreeUnusedLibraries();
    ComponentSetRegistryPath(nullptr);
  }
  std::string Library() const {
    char resolved[PATH_MAX];
    return realpath(LOGGERLINK_LIBRARY, resolved) ? resolved : "";
  }
  tv::test::TempDir dir_;
  std::string registry_ = dir_.file("components.reg");
};

TEST_F(ProgIdTest, RegistrationRoundTripsThroughTheRegistryFile) {
  ASSERT_EQ(ComponentRegisterLibrary(LOGGERLINK_LIBRARY), TV_S_OK) << ComponentLastError();
  TvClassRecord r{};
  ASSERT_EQ(ComponentFindClass(LOGGERLINK_PROGID, &r), TV_S_OK);
  EXPECT_STREQ(r.clsid, kClsid);
  EXPECT_STREQ(r.typeName, "Loggerlink Control");
  EXPECT_STREQ(r.threadingModel, "Apartment");
  EXPECT_STREQ(r.typeLib, kLibid);
  EXPECT_STREQ(r.version, "1.0");
  EXPECT_EQ(r.isControl, 1);
  EXPECT_EQ(r.library, Library());
  ASSERT_EQ(ComponentFindClass(LOGGERLINK_PROPPAGE_PROGID, &r), TV_S_OK);
  EXPECT_STREQ(r.typeName, "Loggerlink Property Page");
  EXPECT_EQ(r.isControl, 0);

  const std::string text = tv::test::ReadFile(registry_);
  const std::string cls = std::string("[CLSID\\") + kClsid;
  const std::string lib = std::string("[TypeLib\\") + kLibid + "\\1.0";
  for (const std::string& record : {
           cls + "\\MiscStatus\\1]\n@=\"131217\"\n",  // 0x20091
           cls + "\\ToolboxBitmap32]\n@=\"" + Library() + ", 1\"\n",
           cls + "\\Control]\n",
           lib + "]\n@=\"Loggerlink ActiveX Control module\"\n",
           lib + "\\409\\linux]\n@=\"" + Library() + "\"\n",
           std::string("@=\"_DLoggerlink\"\n"),
           std::string("@=\"_DLoggerlinkEvents\"\n"),
       }) {
    EXPECT_NE(text.find(record), std::string::npos) << record;
  }

  ASSERT_EQ(ComponentUnregisterLibrary(LOGGERLINK_LIBRARY), TV_S_OK);
  EXPECT_EQ(ComponentClassCount(), 0);
  EXPECT_EQ(tv::test::ReadFile(registry_).find("Loggerlink"), std::string::npos);
  TvControl* control = nullptr;
  EXPECT_EQ(CreateControl(LOGGERLINK_PROGID, &control), TV_REGDB_E_CLASSNOTREG);
  EXPECT_EQ(ComponentUnregisterLibrary(LOGGERLINK_LIBRARY), TV_SELFREG_E_TYPELIB);
  ASSERT_EQ(ComponentRegisterLibrary(LOGGERLINK_LIBRARY), TV_S_OK);
  EXPECT_EQ(tv::test::ReadFile(registry_), text);
}

TEST_F(ProgIdTest, RegistrationFailsAtTheTypeLibraryWhereNothingCanBeWritten) {
  ASSERT_EQ(mkdir(registry_.c_str(), 0755), 0);  // a folder in the file's place
  EXPECT_EQ(ComponentRegisterLibrary(LOGGERLINK_LIBRARY), TV_SELFREG_E_TYPELIB);
  EXPECT_EQ(ComponentUnregisterLibrary(LOGGERLINK_LIBRARY), TV_SELFREG_E_TYPELIB);
}

TEST_F(ProgIdTest, ServerServesBothClassesAndUnloadsWhenUnused) {
  void* library = dlopen(LOGGERLINK_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  const auto canUnload = reinterpret_cast<TvDllCanUnloadNowFn>(dlsym(library, "DllCanUnloadNow"));
  const auto getClassObject =
      reinterpret_cast<TvDllGetClassObjectFn>(dlsym(library, "DllGetClassObject"));
  ASSERT_TRUE(canUnload && getClassObject);
  EXPECT_EQ(canUnload(), TV_S_OK);
  for (const TvClassInfo* cls : {&CLoggerlinkCtrl::Info(), &CLoggerlinkPropPage::Info()}) {
    void* object = nullptr;
    ASSERT_EQ(getClassObject(&cls->clsid, &TV_IID_IClassFactory, &object), TV_S_OK);
    auto* factory = static_cast<TvClassFactory*>(object);
    TvControl* created = nullptr;
    ASSERT_EQ(factory->vtbl->CreateInstance(factory, &created), TV_S_OK);
    factory->vtbl->Release(factory);
    EXPECT_STREQ(ControlGetClassInfo(created)->progId, cls->progId);
    EXPECT_EQ(canUnload(), TV_S_FALSE);
    ControlRelease(created);
    EXPECT_EQ(canUnload(), TV_S_OK);
  }
  const TvGuid other = {1, 2, 3, {4}};
  void* object = nullptr;
  EXPECT_EQ(getClassObject(&other, &TV_IID_IClassFactory, &object), TV_CLASS_E_CLASSNOTAVAILABLE);
  dlclose(library);
}

// The simulated logger serving on a thread, mapped to a port number.
struct SimulatedLogger : sim::Served<skytraq_sim::LoggerSim> {
  static constexpr int16_t kPort = 7;
  explicit SimulatedLogger(skytraq_sim::LoggerConfig config)
      : sim::Served<skytraq_sim::LoggerSim>(std::move(config), kPort) {
    EXPECT_TRUE(ok()) << error();
  }
};

TEST_F(ProgIdTest, ControlCreatedByProgIdDownloadsFromTheSimulator) {
  const int64_t start = 1700000000;  // 2023-11-14 22:13:20 UTC
  std::vector<skytraq_sim::Fix> fixes;
  for (int i = 0; i < 40; ++i) {
    fixes.push_back({47.0 + i * 1e-4, 8.0 + i * 2e-4, 1000.0 + i, start + i, i == 10});
  }
  skytraq_sim::LoggerConfig config;
  config.image = skytraq_sim::EncodeLog(fixes);
  SimulatedLogger logger(std::move(config));

  ASSERT_EQ(ComponentRegisterLibrary(LOGGERLINK_LIBRARY), TV_S_OK);
  TvResult code = TV_E_FAIL;
  ControlRef control = tv::component::Create(LOGGERLINK_PROGID, &code);
  ASSERT_EQ(code, TV_S_OK) << ComponentLastError();
  std::vector<std::pair<int32_t, int32_t>> events;
  uint32_t cookie = 0;
  ASSERT_EQ(ControlAdvise(
                control.get(),
                [](void* user, int32_t, const TvVariant* args, int32_t) {
                  static_cast<decltype(events)*>(user)->emplace_back(args[0].lVal, args[1].lVal);
                },
                &events, &cookie),
            TV_S_OK);

  TvControl* c = control.get();
  ASSERT_TRUE(
      Call(c, "OpenPort", {Variant(SimulatedLogger::kPort), Variant(int32_t{38400})}).AsBool());
  EXPECT_EQ(Call(c, "GetDeviceID").AsLong(), 128);
  EXPECT_EQ(Call(c, "download").AsLong(), 40);
  EXPECT_EQ(events, (std::vector<std::pair<int32_t, int32_t>>{{512, 512}}));
  for (int32_t i : {0, 39}) {
    double lat = 0, lon = 0, alt = 0;
    int32_t ts = 0;
    Call(c, "getTrackData",
         {Variant(i), Variant(&lat), Variant(&lon), Variant(&alt), Variant(&ts)});
    EXPECT_NEAR(lat, fixes[static_cast<size_t>(i)].latitude, 1e-5);  // whole metres
    EXPECT_NEAR(lon, fixes[static_cast<size_t>(i)].longitude, 1e-5);
    EXPECT_NEAR(alt, fixes[static_cast<size_t>(i)].altitude, 1.0);
    EXPECT_EQ(ts, fixes[static_cast<size_t>(i)].time);
  }
  EXPECT_EQ(Call(c, "getTrackNameStr", {Variant(int32_t{0})}).AsText(),
            "Tue Nov 14 22:13:20 2023\n");
  EXPECT_EQ(Call(c, "getPoiCount").AsLong(), 1);
  EXPECT_EQ(Call(c, "getPoiDataNumber", {Variant(int32_t{0})}).AsLong(), 10);
  EXPECT_TRUE(Call(c, "ClosePort").AsBool());
}

}  // namespace
}  // namespace tv::loggerlink::test
