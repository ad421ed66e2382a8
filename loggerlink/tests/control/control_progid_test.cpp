// A download from the simulated logger on a pseudo-terminal through a
// control created by its ProgID. Registration, the server entry points, the
// face and the property page are checked with Varioport's by the component
// layer's contract test.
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

// Each test gets a fresh temporary directory and points the component registry at a file inside
// it, so registrations land in that file. TearDown frees unused libraries first and only then
// clears the registry path.
class ProgIdTest : public ::testing::Test {
 protected:
  void SetUp() override { ComponentSetRegistryPath(registry_.c_str()); }
  void TearDown() override {
    ComponentFreeUnusedLibraries();
    ComponentSetRegistryPath(nullptr);
  }
  // Resolves LOGGERLINK_LIBRARY to an absolute path. It returns an empty string when realpath
  // fails.
  std::string Library() const {
    char resolved[PATH_MAX];
    return realpath(LOGGERLINK_LIBRARY, resolved) ? resolved : "";
  }
  tv::test::TempDir dir_;
  // This must be declared after dir_. Members initialise in declaration order, so dir_ exists
  // before its file path is taken.
  std::string registry_ = dir_.file("components.reg");
};

// The simulated logger serving on a thread, mapped to a port number.
struct SimulatedLogger : sim::Served<skytraq_sim::LoggerSim> {
  // The port number the served simulator is mapped to. The test passes it to OpenPort in place of
  // a device name.
  static constexpr int16_t kPort = 7;
  explicit SimulatedLogger(skytraq_sim::LoggerConfig config)
      : sim::Served<skytraq_sim::LoggerSim>(std::move(config), kPort) {
    // A failure to start is reported with the served logger's error text but does not end the test
    // here.
    EXPECT_TRUE(ok()) << error();
  }
};

TEST_F(ProgIdTest, ControlCreatedByProgIdDownloadsFromTheSimulator) {
  const int64_t start = 1700000000;  // 2023-11-14 22:13:20 UTC
  std::vector<skytraq_sim::Fix> fixes;
  // Forty fixes one second apart, each 1e-4 degrees further north, 2e-4 further east and 1 m
  // higher. Only fix 10 is flagged, and the test later expects it as the one point of interest.
  for (int i = 0; i < 40; ++i) {
    fixes.push_back({47.0 + i * 1e-4, 8.0 + i * 2e-4, 1000.0 + i, start + i, i == 10});
  }
  skytraq_sim::LoggerConfig config;
  config.image = skytraq_sim::EncodeLog(fixes);
  SimulatedLogger logger(std::move(config));

  ASSERT_EQ(ComponentRegisterLibrary(LOGGERLINK_LIBRARY), TV_S_OK);
  TvResult code = TV_E_FAIL;
  // Starting code at TV_E_FAIL means a Create that never sets it cannot pass the assertion.
  ControlRef control = tv::component::Create(LOGGERLINK_PROGID, &code);
  ASSERT_EQ(code, TV_S_OK) << ComponentLastError();
  std::vector<std::pair<int32_t, int32_t>> events;
  uint32_t cookie = 0;
  // The callback lambda captures nothing, so it converts to a plain function pointer. The events
  // vector travels as the user pointer instead, and each event appends the lVal of its first two
  // arguments.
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
  // download returns the number of points decoded, which must match the 40 encoded fixes.
  EXPECT_EQ(Call(c, "download").AsLong(), 40);
  EXPECT_EQ(events, (std::vector<std::pair<int32_t, int32_t>>{{512, 512}}));
  // Only the first and last points are compared, which covers both ends of the log.
  for (int32_t i : {0, 39}) {
    double lat = 0, lon = 0, alt = 0;
    int32_t ts = 0;
    Call(c, "getTrackData",
         {Variant(i), Variant(&lat), Variant(&lon), Variant(&alt), Variant(&ts)});
    EXPECT_NEAR(lat, fixes[static_cast<size_t>(i)].latitude, 1e-5);  // whole metres
    EXPECT_NEAR(lon, fixes[static_cast<size_t>(i)].longitude, 1e-5);
    // Altitude is compared to within 1 m because the log holds positions in whole metres.
    EXPECT_NEAR(alt, fixes[static_cast<size_t>(i)].altitude, 1.0);
    EXPECT_EQ(ts, fixes[static_cast<size_t>(i)].time);
  }
  // The name is the asctime text of the first fix's Unix time in UTC, including the trailing
  // newline.
  EXPECT_EQ(Call(c, "getTrackNameStr", {Variant(int32_t{0})}).AsText(),
            "Tue Nov 14 22:13:20 2023\n");
  EXPECT_EQ(Call(c, "getPoiCount").AsLong(), 1);
  // The only point of interest is data point 10, the fix encoded with the flag set.
  EXPECT_EQ(Call(c, "getPoiDataNumber", {Variant(int32_t{0})}).AsLong(), 10);
  EXPECT_TRUE(Call(c, "ClosePort").AsBool());
}

}  // namespace
}  // namespace tv::loggerlink::test
