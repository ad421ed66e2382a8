// The control's dispatch and event interfaces, and its answers without a
// device object, before any download, and around the port.
#include <string>
#include <vector>

#include "control_fixture.h"

namespace tv::loggerlink::test {
namespace {

// Short names for the variant type codes used in the tables below; kNone is the result type of a
// method that returns nothing, as getTrackData does.
constexpr uint16_t kShort = TV_VT_I2, kLong = TV_VT_I4, kDouble = TV_VT_R8, kBool = TV_VT_BOOL,
                   kText = TV_VT_BSTR, kNone = TV_VT_EMPTY;
// Marks a type as passed by reference by adding the by-reference flag, as for getTrackData's four
// outputs.
constexpr uint16_t Ref(uint16_t vt) {
  return vt | TV_VT_BYREF;
}

// The order of the expected list fixes the dispids: entry i must carry dispid i + 1, so a method
// inserted anywhere but the end shifts every later dispid and fails here, as it would for a host
// such as the C host that checks methodCount against LOGGERLINK_DISPID_getSectorsWhole.
TEST(LoggerlinkInterfaces, MembersInDispidOrderWithTheirTypes) {
  struct Member {
    const char* name;
    uint16_t result;
    std::vector<uint16_t> params;
  };
  const Member expected[] = {
      {"OpenPort", kBool, {kShort, kLong}},
      {"ClosePort", kBool, {}},
      {"GetDeviceID", kLong, {}},
      {"eraseTrackData", kLong, {}},
      {"readApproximateTrackCount", kLong, {}},
      {"download", kLong, {}},
      {"downloadSectorBySector", kLong, {}},
      {"getTrackCount", kLong, {}},
      {"getPoiCount", kLong, {}},
      {"getPoiDataNumber", kLong, {kLong}},
      {"getTrackData", kNone, {kLong, Ref(kDouble), Ref(kDouble), Ref(kDouble), Ref(kLong)}},
      {"ResetBaudrate", kBool, {kShort}},
      {"getTrackNameStr", kText, {kLong}},
      {"getPoiNameStr", kText, {kLong}},
      {"getSectorsAsked", kLong, {}},
      {"getSectorsWhole", kLong, {}},
  };
  // 16 entries; the assertion below stops the loop before it reads past the methods the control
  // has.
  constexpr int32_t kMethods = sizeof expected / sizeof expected[0];
  const TvClassInfo& info = CLoggerlinkCtrl::Info();
  ASSERT_EQ(info.dispatch->methodCount, kMethods);
  EXPECT_STREQ(info.dispatch->name, "_DLoggerlink");
  for (int32_t i = 0; i < kMethods; ++i) {
    const TvMethodInfo& m = info.dispatch->methods[i];
    SCOPED_TRACE(expected[i].name);
    EXPECT_STREQ(m.name, expected[i].name);
    EXPECT_EQ(m.dispid, i + 1);
    EXPECT_EQ(m.resultType, expected[i].result);
    // Comparing whole vectors checks the parameter count and every parameter type at once.
    EXPECT_EQ(std::vector<uint16_t>(m.paramTypes, m.paramTypes + m.paramCount), expected[i].params);
  }
  EXPECT_STREQ(info.events->name, "_DLoggerlinkEvents");
  EXPECT_STREQ(info.events->helpString, "Event interface for Loggerlink Control");
  ASSERT_EQ(info.events->methodCount, 1);
  const TvMethodInfo& receiving = info.events->methods[0];
  EXPECT_STREQ(receiving.name, "Receiving");
  EXPECT_EQ(receiving.dispid, 1);
  // Receiving carries two longs, the received and the total count, which the fixture's sink reads
  // as args[0] and args[1].
  EXPECT_EQ(std::vector<uint16_t>(receiving.paramTypes, receiving.paramTypes + 2),
            (std::vector<uint16_t>{kLong, kLong}));
  EXPECT_STREQ(receiving.paramNames[0], "nReceived");

  EXPECT_STREQ(info.name, "Loggerlink");
  EXPECT_STREQ(info.progId, "LOGGERLINK.LoggerlinkCtrl.1");
  EXPECT_STREQ(info.typeName, "Loggerlink Control");
  EXPECT_STREQ(info.threadingModel, "Apartment");
  EXPECT_EQ(info.miscStatus, 0x20091u);
  EXPECT_EQ(info.controlFlags, static_cast<uint32_t>(TV_CONTROL_WINDOWLESS));
  const TvClassInfo& page = CLoggerlinkPropPage::Info();
  EXPECT_STREQ(page.progId, "LOGGERLINK.LoggerlinkPropPage.1");
  EXPECT_STREQ(page.typeName, "Loggerlink Property Page");
  EXPECT_STREQ(page.caption, "General");
}

// What each method answers; by-reference outputs are checked apart.
struct Answer {
  const char* name;
  std::vector<Variant> args;
  uint16_t type;
  int32_t number;    // for BOOL: 1 TRUE, 0 FALSE
  const char* text;  // for BSTR
};

// Calls each method once; the trace names the method in any failure, and Call itself fails the
// test if the dispatch call does not succeed.
void ExpectAnswers(TvControl* control, const std::vector<Answer>& answers) {
  for (const Answer& a : answers) {
    SCOPED_TRACE(a.name);
    const Variant r = Call(control, a.name, a.args);
    EXPECT_EQ(r.type(), a.type);
    if (a.type == kText) {
      EXPECT_EQ(r.AsText(), a.text);
    } else if (a.type == kBool) {
      EXPECT_EQ(r.AsBool(), a.number != 0);
    } else {
      EXPECT_EQ(r.AsLong(), a.number);
    }
  }
}

// One maker gives no logger and the other throws, and both must leave the control without a
// logger; every method still succeeds as a call and answers FALSE, 0 or the text "ERROR", which
// sets this case apart from the empty names given when a logger exists.
TEST(LoggerlinkWithoutDevice, AnswersFalseZeroAndError) {
  const CLoggerlinkCtrl::LoggerMaker none = [](auto) { return std::unique_ptr<SkyTraqLogger>(); };
  const CLoggerlinkCtrl::LoggerMaker failing = [](auto) -> std::unique_ptr<SkyTraqLogger> {
    throw std::bad_alloc();
  };
  for (const auto& maker : {none, failing}) {
    CLoggerlinkCtrl control(maker);
    ASSERT_EQ(control.logger(), nullptr);
    TvControl* c = control.Handle();
    ExpectAnswers(c, {
                         {"OpenPort", {Variant(int16_t{1}), Variant(int32_t{38400})}, kBool, 0, ""},
                         {"ClosePort", {}, kBool, 0, ""},
                         {"GetDeviceID", {}, kLong, 0, ""},
                         {"eraseTrackData", {}, kLong, 0, ""},
                         {"readApproximateTrackCount", {}, kLong, 0, ""},
                         {"download", {}, kLong, 0, ""},
                         {"downloadSectorBySector", {}, kLong, 0, ""},
                         {"getTrackCount", {}, kLong, 0, ""},
                         {"getPoiCount", {}, kLong, 0, ""},
                         {"getPoiDataNumber", {Variant(int32_t{0})}, kLong, 0, ""},
                         {"ResetBaudrate", {Variant(int16_t{1})}, kBool, 0, ""},
                         {"getTrackNameStr", {Variant(int32_t{0})}, kText, 0, "ERROR"},
                         {"getPoiNameStr", {Variant(int32_t{0})}, kText, 0, "ERROR"},
                         {"getSectorsAsked", {}, kLong, 0, ""},
                         {"getSectorsWhole", {}, kLong, 0, ""},
                     });
    // Without a logger the outputs stay untouched, whereas with a logger and index -1 they are
    // zeroed, as the next test shows.
    double lat = 1, lon = 2, alt = 3;
    int32_t ts = 4;
    Call(c, "getTrackData",
         {Variant(int32_t{0}), Variant(&lat), Variant(&lon), Variant(&alt), Variant(&ts)});
    EXPECT_EQ(lat, 1);  // left as they were
    EXPECT_EQ(lon, 2);
    EXPECT_EQ(alt, 3);
    EXPECT_EQ(ts, 4);
  }
}

// With a logger but no open port, commands give -1, counts give 0, getPoiDataNumber gives -1 for a
// missing point, names are empty, and ClosePort is FALSE because nothing is open.
TEST_F(ControlTest, AnswersOnAClosedPortBeforeAnyDownload) {
  ExpectAnswers(handle(), {
                              {"GetDeviceID", {}, kLong, -1, ""},
                              {"eraseTrackData", {}, kLong, -1, ""},
                              {"readApproximateTrackCount", {}, kLong, -1, ""},
                              {"download", {}, kLong, -1, ""},
                              {"downloadSectorBySector", {}, kLong, -1, ""},
                              {"getTrackCount", {}, kLong, 0, ""},
                              {"getPoiCount", {}, kLong, 0, ""},
                              {"getPoiDataNumber", {Variant(int32_t{0})}, kLong, -1, ""},
                              {"getTrackNameStr", {Variant(int32_t{0})}, kText, 0, ""},
                              {"getPoiNameStr", {Variant(int32_t{0})}, kText, 0, ""},
                              {"ClosePort", {}, kBool, 0, ""},
                          });
  double lat = 1, lon = 2, alt = 3;
  int32_t ts = 4;
  // Index -1 names no point, so all four outputs are set to zero.
  Call("getTrackData",
       {Variant(int32_t{-1}), Variant(&lat), Variant(&lon), Variant(&alt), Variant(&ts)});
  EXPECT_EQ(lat, 0);
  EXPECT_EQ(lon, 0);
  EXPECT_EQ(alt, 0);
  EXPECT_EQ(ts, 0);
  // Nothing reached the fake logger and no Receiving event fired.
  EXPECT_TRUE(device.commands.empty());
  EXPECT_TRUE(events.empty());
}

TEST_F(ControlTest, OpenPortTwiceFailsTheSecondTimeAndClosePortOnce) {
  Open();
  // The second open fails but leaves the first connection as it was, still at 38400.
  EXPECT_FALSE(Call("OpenPort", {Variant(kPort), Variant(int32_t{38400})}).AsBool());
  EXPECT_EQ(line.Baud(), 38400);
  EXPECT_TRUE(line.IsOpen());
  // The port the control holds cannot be opened again to reset the logger.
  EXPECT_FALSE(Call("ResetBaudrate", {Variant(kPort)}).AsBool());
  EXPECT_TRUE(Call("ClosePort").AsBool());
  // The port is already closed, so the second close answers FALSE.
  EXPECT_FALSE(Call("ClosePort").AsBool());
  EXPECT_FALSE(line.IsOpen());
}

// The long passed to OpenPort is the download rate; the port itself opens at 38400 and the logger
// keeps 115200 for the downloads to switch to.
TEST_F(ControlTest, OpenPortRemembersTheDownloadRateAndOpensAtTheCommandRate) {
  ASSERT_TRUE(Call("OpenPort", {Variant(kPort), Variant(int32_t{115200})}).AsBool());
  EXPECT_EQ(line.Baud(), 38400);
  EXPECT_EQ(control.logger()->DownloadRate(), 115200);
}

TEST_F(ControlTest, DestroyingTheControlClosesThePort) {
  {
    // A second control on the fixture's own line; its maker must hand the Receiving callback on to
    // the logger it builds.
    CLoggerlinkCtrl other{[this](std::function<void(int32_t, int32_t)> receiving) {
      return std::make_unique<SkyTraqLogger>(std::move(receiving), line.Env());
    }};
    ASSERT_TRUE(
        test::Call(other.Handle(), "OpenPort", {Variant(kPort), Variant(int32_t{38400})}).AsBool());
    EXPECT_TRUE(line.IsOpen());
  }
  // Leaving the scope destroyed the control, and its destruction closed the line it held open.
  EXPECT_FALSE(line.IsOpen());
}

}  // namespace
}  // namespace tv::loggerlink::test
