// The control as a host that knows only its ProgID sees it: the flight
// list, a track and a waypoint upload from the simulated instrument on a
// pseudo-terminal through a control created by ProgID. What both controls
// promise alike (registration, entry points, face, property page) is the
// component layer's contract test.
#include <gtest/gtest.h>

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

// Each test gets its own component registry, a file in a temporary folder, so registering the
// library never touches a registry shared with anything else.
class ProgIdTest : public ::testing::Test {
 protected:
  void SetUp() override { ComponentSetRegistryPath(registry_.c_str()); }
  // Unloads the libraries no live control still uses before the registry path is cleared.
  void TearDown() override {
    ComponentFreeUnusedLibraries();
    ComponentSetRegistryPath(nullptr);
  }
  tv::test::TempDir dir_;
  std::string registry_ = dir_.file("components.reg");
};

// The simulated instrument serving on a thread, mapped to a port number.
struct SimulatedInstrument : sim::Served<flytec_sim::FlytecSim> {
  // The port number a host passes to OpenPort; Served maps it to the simulator's pseudo-terminal.
  static constexpr int16_t kPort = 11;
  explicit SimulatedInstrument(flytec_sim::SimConfig config)
      : sim::Served<flytec_sim::FlytecSim>(std::move(config), kPort) {
    // A simulator that failed to start is reported here, at construction, rather than as a later
    // timeout.
    EXPECT_TRUE(ok()) << error();
  }
};

TEST_F(ProgIdTest, ControlCreatedByProgIdTalksToTheSimulator) {
  flytec_sim::SimConfig config;
  // Flight 0 has two fixes on 14.05.19 and flight 1 a single fix at 09:00:00 on 12.05.19 in the
  // south-west quadrant, so the sign of both coordinates is checked.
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
  // The lambda captures nothing, so it converts to a plain function pointer; the events vector
  // travels as the user pointer and each event is kept as its first two long arguments.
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
  // Starting at -1 shows any field the call leaves unwritten; the expected values are year, month,
  // day, hour, minute, second, then the duration's hours, minutes and seconds, zero here because
  // the flight has one fix.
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
  // 4500000S gives 45 degrees 00.000 minutes south, so -45.0; 01000000W gives -10.0; the altitude
  // is the first five digits after A, 00500.
  EXPECT_NEAR(lat, -45.0, 1e-12);
  EXPECT_NEAR(lon, -10.0, 1e-12);
  EXPECT_EQ(alt, 500);
  EXPECT_EQ(ts, 1557651600);  // 2019-05-12 09:00:00 UTC
  ASSERT_FALSE(events.empty());
  // The last Receiving event of a finished download is (0, 0).
  EXPECT_EQ(events.back(), (std::pair<int32_t, int32_t>{0, 0}));

  ASSERT_TRUE(Call(c, "downloadTrack").AsBool());  // the newest
  // The track is replaced by the first flight's two fixes, and its name is built from HFDTE140519
  // and the first fix's 10:00:00.
  EXPECT_EQ(Call(c, "getTrackCount").AsLong(), 2);
  EXPECT_EQ(Call(c, "getTrackNameStr").AsText(), "Tue May 14 10:00:00 2019\n");

  Variant id(std::string("TAKEOFF")), comment(std::string("north"));
  // ID and comment go in as references to the strings held by the two variants.
  ASSERT_TRUE(Call(c, "uploadWaypoint",
                   {Variant(&id.get()->bstrVal), Variant(&comment.get()->bstrVal),
                    Variant(47.50205), Variant(8.20575), Variant(1234.0)})
                  .AsBool());
  ASSERT_TRUE(Call(c, "downloadWaypoint").AsBool());
  const std::vector<flytec_sim::Upload> uploads = instrument.sim().Uploads();
  ASSERT_EQ(uploads.size(), 1u);
  // 47.50205 degrees is 47 degrees and 0.50205 * 60 = 30.123 minutes, and 8.20575 gives 12.345; ID
  // and comment are joined by a space and padded to 17 characters.
  EXPECT_EQ(uploads[0].sentence, "$PBRWPR,4730.123,N,00812.345,E,,TAKEOFF north    ,1234*14");
  EXPECT_TRUE(uploads[0].checksumOk);
  // The simulator lists the uploaded waypoint back, so the list holds exactly that one.
  ASSERT_EQ(Call(c, "getWaypointCount").AsLong(), 1);
  Call(c, "ClosePort");
}

}  // namespace
}  // namespace tv::varioport::test
