// The control as a host that knows only its ProgID sees it: registration of
// libvarioport.so in the registry file and back, the server entry points,
// and the flight list, a track and a waypoint upload from the simulated
// instrument on a pseudo-terminal through a control created by ProgID.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "component/host.h"
#include "control_fixture.h"
#include "flytec_sim/flytec_sim.h"
#include "sim_pty/served.h"
#include "tv/testsupport.h"

namespace tv::varioport::test {
namespace {

using tv::component::ControlRef;

constexpr char kClsid[] = "{99DE78F5-4BC6-4EF6-B7DD-1A80FA35A78B}";
constexpr char kLibid[] = "{1940359D-A684-4988-9028-73654AAC87EA}";

class ProgIdTest : public ::testing::Test {
 protected:
  void SetUp() override { ComponentSetRegistryPath(registry_.c_str()); }
  void TearDown() override {
    ComponentFreeUnusedLibraries();
    ComponentSetRegistryPath(nullptr);
  }
  std::string Library() const {
    char resolved[PATH_MAX];
    return realpath(VARIOPORT_LIBRARY, resolved) ? resolved : "";
  }
  tv::test::TempDir dir_;
  std::string registry_ = dir_.file("components.reg");
};

TEST_F(ProgIdTest, RegistrationRoundTripsThroughTheRegistryFile) {
  ASSERT_EQ(ComponentRegisterLibrary(VARIOPORT_LIBRARY), TV_S_OK) << ComponentLastError();
  TvClassRecord r{};
  ASSERT_EQ(ComponentFindClass(VARIOPORT_PROGID, &r), TV_S_OK);
  EXPECT_STREQ(r.clsid, kClsid);
  EXPECT_STREQ(r.typeName, "Varioport Control");
  EXPECT_STREQ(r.threadingModel, "Apartment");
  EXPECT_STREQ(r.typeLib, kLibid);
  EXPECT_STREQ(r.version, "1.1");
  EXPECT_EQ(r.isControl, 1);
  EXPECT_EQ(r.library, Library());
  ASSERT_EQ(ComponentFindClass(VARIOPORT_PROPPAGE_PROGID, &r), TV_S_OK);
  EXPECT_STREQ(r.typeName, "Varioport Property Page");
  EXPECT_EQ(r.isControl, 0);

  const std::string text = tv::test::ReadFile(registry_);
  const std::string cls = std::string("[CLSID\\") + kClsid;
  const std::string lib = std::string("[TypeLib\\") + kLibid + "\\1.1";
  for (const std::string& record : {
           cls + "\\MiscStatus\\1]\n@=\"132497\"\n",  // 0x20591
           cls + "\\ToolboxBitmap32]\n@=\"" + Library() + ", 1\"\n",
           cls + "\\Control]\n",
           lib + "]\n@=\"Varioport ActiveX Control module\"\n",
           lib + "\\409\\linux]\n@=\"" + Library() + "\"\n",
           lib + "\\HELPDIR]\n",
           std::string("@=\"_DVarioport\"\n"),
           std::string("@=\"_DVarioportEvents\"\n"),
       }) {
    EXPECT_NE(text.find(record), std::string::npos) << record;
  }

  ASSERT_EQ(ComponentUnregisterLibrary(VARIOPORT_LIBRARY), TV_S_OK);
  EXPECT_EQ(ComponentClassCount(), 0);
  EXPECT_EQ(tv::test::ReadFile(registry_).find("Varioport"), std::string::npos);
  TvControl* control = nullptr;
  EXPECT_EQ(CreateControl(VARIOPORT_PROGID, &control), TV_REGDB_E_CLASSNOTREG);
  EXPECT_EQ(ComponentUnregisterLibrary(VARIOPORT_LIBRARY), TV_SELFREG_E_TYPELIB);
}

TEST_F(ProgIdTest, RegistrationFailsAtTheTypeLibraryWhereNothingCanBeWritten) {
  ASSERT_EQ(mkdir(registry_.c_str(), 0755), 0);  // a folder in the file's place
  EXPECT_EQ(ComponentRegisterLibrary(VARIOPORT_LIBRARY), TV_SELFREG_E_TYPELIB);
  EXPECT_EQ(ComponentUnregisterLibrary(VARIOPORT_LIBRARY), TV_SELFREG_E_TYPELIB);
}

TEST_F(ProgIdTest, ServerServesBothClassesAndUnloadsWhenUnused) {
  void* library = dlopen(VARIOPORT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  const auto canUnload = reinterpret_cast<TvDllCanUnloadNowFn>(dlsym(library, "DllCanUnloadNow"));
  const auto getClassObject =
      reinterpret_cast<TvDllGetClassObjectFn>(dlsym(library, "DllGetClassObject"));
  ASSERT_TRUE(canUnload && getClassObject);
  EXPECT_EQ(canUnload(), TV_S_OK);
  for (const TvClassInfo* cls : {&CVarioportCtrl::Info(), &CVarioportPropPage::Info()}) {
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

// The simulated instrument serving on a thread, mapped to a port number.
struct SimulatedInstrument : sim::Served<flytec_sim::FlytecSim> {
  static constexpr int16_t kPort = 11;
  explicit SimulatedInstrument(flytec_sim::SimConfig config)
      : sim::Served<flytec_sim::FlytecSim>(std::move(config), kPort) {
    EXPECT_TRUE(ok()) << error();
  }
};

TEST_F(ProgIdTest, ControlCreatedByProgIdTalksToTheSimulator) {
  flytec_sim::SimConfig config;
  config.flights = {flytec_sim::MakeFlight("AXXX001\r\nHFDTE140519\r\n"
                                           "B1000004730123N00812345EA0123401300\r\n"
                                           "B1000014730223N00812445EA0123501310\r\n"),
                    flytec_sim::MakeFlight("AXXX001\r\nHFDTE120519\r\n"
                                           "B0900004500000S01000000WA0050000600\r\n")};
  SimulatedInstrument instrument(std::move(config));

  ASSERT_EQ(ComponentRegisterLibrary(VARIOPORT_LIBRARY), TV_S_OK);
  TvResult code = TV_E_FAIL;
  ControlRef control = tv::component::Create(VARIOPORT_PROGID, &code);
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
  ASSERT_TRUE(Call(c, "OpenPort", {Variant(SimulatedInstrument::kPort)}).AsBool());
  EXPECT_EQ(Call(c, "GetDeviceID").AsLong(), 1);
  ASSERT_TRUE(Call(c, "downloadFlightList").AsBool());
  ASSERT_EQ(Call(c, "getFlightCount").AsLong(), 2);
  std::vector<int16_t> f(9, -1);
  std::vector<Variant> args{Variant(int32_t{1})};
  for (int16_t& x : f) args.emplace_back(&x);
  ASSERT_TRUE(Call(c, "getFlightProp", args).AsBool());
  EXPECT_EQ(f, (std::vector<int16_t>{19, 5, 12, 9, 0, 0, 0, 0, 0}));

  ASSERT_TRUE(Call(c, "downloadSpecifiedTrack", {Variant(int32_t{1})}).AsBool());
  ASSERT_EQ(Call(c, "getTrackCount").AsLong(), 1);
  double lat = 0, lon = 0, alt = 0;
  int32_t ts = 0;
  ASSERT_TRUE(Call(c, "getTrackData",
                   {Variant(int32_t{0}), Variant(&lat), Variant(&lon), Variant(&alt), Variant(&ts)})
                  .AsBool());
  EXPECT_NEAR(lat, -45.0, 1e-12);
  EXPECT_NEAR(lon, -10.0, 1e-12);
  EXPECT_EQ(alt, 500);
  EXPECT_EQ(ts, 1557651600);  // 2019-05-12 09:00:00 UTC
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), (std::pair<int32_t, int32_t>{0, 0}));

  ASSERT_TRUE(Call(c, "downloadTrack").AsBool());  // the newest
  EXPECT_EQ(Call(c, "getTrackCount").AsLong(), 2);
  EXPECT_EQ(Call(c, "getTrackNameStr").AsText(), "Tue May 14 10:00:00 2019\n");

  Variant id(std::string("TAKEOFF")), comment(std::string("north"));
  ASSERT_TRUE(Call(c, "uploadWaypoint",
                   {Variant(&id.get()->bstrVal), Variant(&comment.get()->bstrVal),
                    Variant(47.50205), Variant(8.20575), Variant(1234.0)})
                  .AsBool());
  ASSERT_TRUE(Call(c, "downloadWaypoint").AsBool());
  const std::vector<flytec_sim::Upload> uploads = instrument.sim().Uploads();
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(uploads[0].sentence, "$PBRWPR,4730.123,N,00812.345,E,,TAKEOFF north    ,1234*14");
  EXPECT_TRUE(uploads[0].checksumOk);
  ASSERT_EQ(Call(c, "getWaypointCount").AsLong(), 1);
  Call(c, "ClosePort");
}

}  // namespace
}  // namespace tv::varioport::test
