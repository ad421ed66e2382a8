// The control's dispatch and event interfaces, its registration data, its
// answers without a device object and on a closed port, the port, and the
// About box.
#include <string>
#include <vector>

#include "control_fixture.h"

namespace tv::varioport::test {
namespace {

// Short names for the variant type codes that the expected signatures below are written in.
constexpr uint16_t kShort = TV_VT_I2, kLong = TV_VT_I4, kDouble = TV_VT_R8, kBool = TV_VT_BOOL,
                   kText = TV_VT_BSTR, kNone = TV_VT_EMPTY;
// A by-reference parameter type is the base type with TV_VT_BYREF or-ed in.
constexpr uint16_t Ref(uint16_t vt) {
  return vt | TV_VT_BYREF;
}

TEST(VarioportInterfaces, MembersInDispidOrderWithTheirTypes) {
  struct Member {
    const char* name;
    int32_t dispid;
    uint16_t result;
    std::vector<uint16_t> params;
  };
  // getFlightProp's nine outputs are all by-reference shorts.
  const uint16_t s = Ref(kShort);
  const Member expected[] = {
      {"OpenPort", 1, kBool, {kShort}},
      {"ClosePort", 2, kNone, {}},
      {"GetDeviceID", 3, kLong, {}},
      {"downloadTrack", 4, kBool, {}},
      {"getTrackCount", 5, kLong, {}},
      {"getTrackNameStr", 6, kText, {}},
      {"getTrackData", 7, kBool, {kLong, Ref(kDouble), Ref(kDouble), Ref(kDouble), Ref(kLong)}},
      {"downloadWaypoint", 8, kBool, {}},
      {"getWaypointCount", 9, kLong, {}},
      {"getWaypointData",
       10,
       kBool,
       {kLong, Ref(kText), Ref(kText), Ref(kDouble), Ref(kDouble), Ref(kDouble)}},
      {"uploadWaypoint", 11, kBool, {Ref(kText), Ref(kText), kDouble, kDouble, kDouble}},
      {"getFlightCount", 12, kLong, {}},
      {"getFlightProp", 13, kBool, {kLong, s, s, s, s, s, s, s, s, s}},
      {"downloadFlightList", 14, kBool, {}},
      {"downloadSpecifiedTrack", 15, kBool, {kLong}},
      {"getAnswerState", 16, kLong, {}},
      {"AboutBox", -552, kNone, {}},
  };
  const TvClassInfo& info = CVarioportCtrl::Info();
  EXPECT_STREQ(info.dispatch->name, "_DVarioport");
  ASSERT_EQ(info.dispatch->methodCount, 17);
  // Entry i of the table is compared with method i. This means the table order is the order the
  // methods must have in the dispatch interface, which is also ascending dispid, with AboutBox
  // last.
  for (int32_t i = 0; i < 17; ++i) {
    const TvMethodInfo& m = info.dispatch->methods[i];
    SCOPED_TRACE(expected[i].name);
    EXPECT_STREQ(m.name, expected[i].name);
    EXPECT_EQ(m.dispid, expected[i].dispid);
    EXPECT_EQ(m.resultType, expected[i].result);
    // The parameter lists are compared whole, so a missing or extra parameter fails as well as a
    // wrong type.
    EXPECT_EQ(std::vector<uint16_t>(m.paramTypes, m.paramTypes + m.paramCount), expected[i].params);
  }
  EXPECT_STREQ(info.events->name, "_DVarioportEvents");
  EXPECT_STREQ(info.events->helpString, "Event interface for Varioport Control");
  ASSERT_EQ(info.events->methodCount, 1);
  const TvMethodInfo& receiving = info.events->methods[0];
  EXPECT_STREQ(receiving.name, "Receiving");
  EXPECT_EQ(receiving.dispid, 1);
  // Only the first two parameter types are compared here, through the pointer; paramCount of the
  // event is not checked.
  EXPECT_EQ(std::vector<uint16_t>(receiving.paramTypes, receiving.paramTypes + 2),
            (std::vector<uint16_t>{kLong, kLong}));
  EXPECT_STREQ(receiving.paramNames[0], "nReceived");
  EXPECT_STREQ(receiving.paramNames[1], "nTotal");

  EXPECT_STREQ(info.name, "Varioport");
  EXPECT_STREQ(info.progId, "VARIOPORT.VarioportCtrl.1");
  EXPECT_STREQ(info.typeName, "Varioport Control");
  EXPECT_STREQ(info.threadingModel, "Apartment");
  EXPECT_EQ(info.miscStatus, 0x20591u);
  EXPECT_EQ(info.controlFlags, static_cast<uint32_t>(TV_CONTROL_WINDOWLESS));
  EXPECT_EQ(info.toolboxBitmap, 1);
  // The property page's registration is checked alongside the control's.
  const TvClassInfo& page = CVarioportPropPage::Info();
  EXPECT_STREQ(page.name, "CVarioportPropPage");
  EXPECT_STREQ(page.progId, "VARIOPORT.VarioportPropPage.1");
  EXPECT_STREQ(page.typeName, "Varioport Property Page");
  EXPECT_STREQ(page.caption, "General");
}

// What each method answers; by-reference outputs are checked apart.
struct Answer {
  // number is read for BOOL and LONG results and text only for BSTR; for kNone only the result
  // type is checked.
  const char* name;
  std::vector<Variant> args;
  uint16_t type;
  int32_t number;    // for BOOL: 1 TRUE, 0 FALSE
  const char* text;  // for BSTR
};

void ExpectAnswers(TvControl* control, const std::vector<Answer>& answers) {
  for (const Answer& a : answers) {
    SCOPED_TRACE(a.name);
    // Each method is called by name, so the expected names must match those that dispatch knows.
    const Variant r = Call(control, a.name, a.args);
    EXPECT_EQ(r.type(), a.type);
    if (a.type == kText) {
      EXPECT_EQ(r.AsText(), a.text);
    } else if (a.type == kBool) {
      EXPECT_EQ(r.AsBool(), a.number != 0);
    } else if (a.type == kLong) {
      EXPECT_EQ(r.AsLong(), a.number);
    }
  }
}

// The outputs of the getters, set to values no answer gives.
struct Outputs {
  // Starting values that no getter gives, so any write to an output shows up in the checks.
  double lat = 1, lon = 2, alt = 3;
  int32_t ts = 4;
  int16_t date[9] = {11, 12, 13, 14, 15, 16, 17, 18, 19};
  OleStr id = OleStrFromAnsi("old id", 6);
  OleStr comment = OleStrFromAnsi("old comment", 11);
  // The two OLE strings belong to Outputs and are freed here, including after a getter has
  // replaced them.
  ~Outputs() {
    OleStrFree(id);
    OleStrFree(comment);
  }
  std::vector<Variant> TrackArgs(int32_t dno) {
    return {Variant(dno), Variant(&lat), Variant(&lon), Variant(&alt), Variant(&ts)};
  }
  std::vector<Variant> WaypointArgs(int32_t dno) {
    return {Variant(dno),  Variant(&id),  Variant(&comment),
            Variant(&lat), Variant(&lon), Variant(&alt)};
  }
  std::vector<Variant> FlightArgs(int32_t no) {
    std::vector<Variant> args{Variant(no)};
    // One pointer per date field, in the order getFlightProp fills them: yy, mm, dd, then the two
    // times.
    for (int16_t& d : date) args.emplace_back(&d);
    return args;
  }
  void ExpectPositionUntouched() const {
    EXPECT_EQ(lat, 1);
    EXPECT_EQ(lon, 2);
    EXPECT_EQ(alt, 3);
  }
};

// A maker that returns null and one that throws both leave the control with no device. Every
// method must still answer: false, 0, empty text or VARIOPORT_ANSWER_NONE.
TEST(VarioportWithoutDevice, AnswersFalseZeroAndEmpty) {
  const CVarioportCtrl::DeviceMaker none = [](auto) { return std::unique_ptr<FlytecDevice>(); };
  const CVarioportCtrl::DeviceMaker failing = [](auto) -> std::unique_ptr<FlytecDevice> {
    throw std::bad_alloc();
  };
  // Both makers go through the same checks, so a throwing maker must be handled just like an empty
  // one.
  for (const auto& maker : {none, failing}) {
    CVarioportCtrl control(maker);
    ASSERT_EQ(control.device(), nullptr);
    TvControl* c = control.Handle();
    OleStr id = OleStrFromAnsi("ABC", 3);
    OleStr comment = OleStrFromAnsi("", 0);
    ExpectAnswers(
        c, {
               {"OpenPort", {Variant(int16_t{1})}, kBool, 0, ""},
               {"ClosePort", {}, kNone, 0, ""},
               {"GetDeviceID", {}, kLong, 0, ""},
               {"downloadTrack", {}, kBool, 0, ""},
               {"getTrackCount", {}, kLong, 0, ""},
               {"getTrackNameStr", {}, kText, 0, ""},
               {"downloadWaypoint", {}, kBool, 0, ""},
               {"getWaypointCount", {}, kLong, 0, ""},
               {"uploadWaypoint",
                {Variant(&id), Variant(&comment), Variant(47.0), Variant(8.0), Variant(500.0)},
                kBool,
                0,
                ""},
               {"getFlightCount", {}, kLong, 0, ""},
               {"downloadFlightList", {}, kBool, 0, ""},
               {"downloadSpecifiedTrack", {Variant(int32_t{0})}, kBool, 0, ""},
               {"getAnswerState", {}, kLong, VARIOPORT_ANSWER_NONE, ""},
           });
    OleStrFree(id);
    OleStrFree(comment);
    Outputs out;
    EXPECT_FALSE(Call(c, "getTrackData", out.TrackArgs(0)).AsBool());
    EXPECT_FALSE(Call(c, "getWaypointData", out.WaypointArgs(0)).AsBool());
    EXPECT_FALSE(Call(c, "getFlightProp", out.FlightArgs(0)).AsBool());
    // With no device, all three getters fail before touching any output, including the strings and
    // the date fields.
    out.ExpectPositionUntouched();
    EXPECT_EQ(out.ts, 4);
    EXPECT_EQ(Utf8Of(out.id), "old id");
    EXPECT_EQ(out.date[0], 11);
  }
}

// The fixture's device exists but its port was never opened. Every transfer fails, and no byte
// reaches the line and no Receiving event fires.
TEST_F(ControlTest, AnswersOnAClosedPortBeforeAnyTransfer) {
  OleStr id = OleStrFromAnsi("ABC", 3);
  OleStr comment = OleStrFromAnsi("", 0);
  ExpectAnswers(handle(),
                {
                    {"GetDeviceID", {}, kLong, 0, ""},
                    {"downloadTrack", {}, kBool, 0, ""},
                    {"downloadSpecifiedTrack", {Variant(int32_t{1})}, kBool, 0, ""},
                    {"downloadWaypoint", {}, kBool, 0, ""},
                    {"downloadFlightList", {}, kBool, 0, ""},
                    {"uploadWaypoint",
                     {Variant(&id), Variant(&comment), Variant(47.0), Variant(8.0), Variant(500.0)},
                     kBool,
                     0,
                     ""},
                    {"getTrackCount", {}, kLong, 0, ""},
                    {"getWaypointCount", {}, kLong, 0, ""},
                    {"getFlightCount", {}, kLong, 0, ""},
                    {"getTrackNameStr", {}, kText, 0, ""},
                    {"getAnswerState", {}, kLong, VARIOPORT_ANSWER_NONE, ""},
                    {"ClosePort", {}, kNone, 0, ""},
                });
  OleStrFree(id);
  OleStrFree(comment);
  Outputs out;
  // Index 0 is out of range because nothing has been downloaded, so these getters answer false and
  // leave their outputs alone.
  EXPECT_FALSE(Call("getTrackData", out.TrackArgs(0)).AsBool());
  EXPECT_FALSE(Call("getFlightProp", out.FlightArgs(0)).AsBool());
  EXPECT_EQ(out.date[0], 11);
  // Out of range: TRUE, both strings emptied, the position untouched.
  EXPECT_TRUE(Call("getWaypointData", out.WaypointArgs(0)).AsBool());
  EXPECT_EQ(Utf8Of(out.id), "");
  EXPECT_EQ(Utf8Of(out.comment), "");
  out.ExpectPositionUntouched();
  EXPECT_EQ(out.ts, 4);
  // Nothing was written, not even the identify request of GetDeviceID.
  EXPECT_TRUE(line.Writes().empty());
  EXPECT_TRUE(events.empty());
}

// A second OpenPort on an open port reopens it, which counts two opens. Each open sets 57600 baud
// with output flow control.
TEST_F(ControlTest, OpenPortTwiceReopensAndClosePortCloses) {
  Open();
  EXPECT_EQ(line.Baud(), 57600);
  EXPECT_TRUE(line.OutputFlowControl());
  Open();
  EXPECT_EQ(line.Opens(), 2);
  EXPECT_TRUE(line.IsOpen());
  Call("ClosePort");
  EXPECT_FALSE(line.IsOpen());
  // A ClosePort on a closed port changes nothing, and GetDeviceID then answers 0 without sending.
  Call("ClosePort");  // nothing to close
  EXPECT_EQ(Call("GetDeviceID").AsLong(), 0);
}

TEST_F(ControlTest, GetDeviceIdIsOneWhenTheInstrumentAnswers) {
  Open();
  EXPECT_EQ(Call("GetDeviceID").AsLong(), 1);
  // GetDeviceID sends exactly the identify sentence, and answers 1 only when the instrument
  // replies.
  EXPECT_EQ(instrument.heard, std::vector<std::string>{"$PBRSNP,*21\r\n"});
  instrument.silent = true;
  EXPECT_EQ(Call("GetDeviceID").AsLong(), 0);
}

// The second control opens the same line inside the block; its destruction at the end of the block
// must close the port.
TEST_F(ControlTest, DestroyingTheControlClosesThePort) {
  {
    CVarioportCtrl other(OnTheLine());
    ASSERT_TRUE(test::Call(other.Handle(), "OpenPort", {Variant(kPort)}).AsBool());
    EXPECT_TRUE(line.IsOpen());
  }
  EXPECT_FALSE(line.IsOpen());
}

TEST(VarioportAboutBox, ReachesTheDialogHandlerWithItsTexts) {
  struct Shown {
    std::string title, text, button;
    int32_t icon, width, height, fontPoints;
  };
  std::vector<Shown> shown;
  // The handler collects every dialog shown, through the user pointer, instead of displaying it.
  ComponentSetDialogHandler(
      [](const TvDialog* d, void* user) {
        static_cast<std::vector<Shown>*>(user)->push_back(
            {d->title, d->text, d->button, d->icon, d->width, d->height, d->fontPoints});
      },
      &shown);
  // The About box needs no device: the maker here returns none.
  CVarioportCtrl control([](auto) { return std::unique_ptr<FlytecDevice>(); });
  Variant result;
  EXPECT_EQ(
      ControlInvoke(control.Handle(), VARIOPORT_DISPID_AboutBox, nullptr, 0, result.get(), nullptr),
      TV_S_OK);
  // The handler is removed before the checks, so a failing ASSERT below cannot leave it installed
  // for later tests.
  ComponentSetDialogHandler(nullptr, nullptr);
  EXPECT_EQ(result.type(), kNone);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "About Varioport Control");
  const std::string& text = shown[0].text;
  EXPECT_EQ(text.substr(0, text.find('\n')), "Varioport Control, Version 1.1");
  // Only the first line of the text is fixed; the rest must merely exist after the first line
  // feed.
  EXPECT_GT(text.size(), text.find('\n') + 1) << "a second line";
  EXPECT_EQ(shown[0].button, "OK");
  EXPECT_EQ(shown[0].icon, 1);
  EXPECT_EQ(shown[0].width, 260);
  EXPECT_EQ(shown[0].height, 55);
  EXPECT_EQ(shown[0].fontPoints, 9);
}

}  // namespace
}  // namespace tv::varioport::test
