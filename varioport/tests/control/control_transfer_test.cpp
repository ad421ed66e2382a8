// Transfers through the control: the flight list, both track downloads with
// their Receiving events, the waypoint list and the upload, and the
// temporary file they pass through: one per control, removed with it, and a
// transfer that fails when the file cannot be written or read back.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "control_fixture.h"
#include "tv/testsupport.h"

namespace tv::varioport::test {
namespace {

constexpr int32_t kUnix20110313 = 1299974400;  // 2011-03-13 00:00:00 UTC

// Two flights, each with its date as day.month.year, its start time and its duration.
const char kFlightList[] =
    "$PBRTL,02,00,13.03.11,12:34:56,01:02:03*48\r\n"
    "$PBRTL,02,01,02.01.11,09:00:00,00:30:00*4C\r\n";

// Three fixes, then a record that ends the track.
const char kIgc[] =
    "AXFL6030 SN01234 SW1.32\r\n"
    "HFDTE130311\r\n"
    "B1234564730123N00812345EA0123401300\r\n"
    "B1234574730124S00812346WA0123501300\r\n"
    "B1234584730125N00812347EA0123601300\r\n"
    "LXFLSTOP\r\n"
    "B1234594730126N00812348EA0123701300\r\n";

// Every field starts at -1 so that a call which fails without writing leaves a visible mark.
struct Fix {
  double lat = -1, lon = -1, alt = -1;
  int32_t ts = -1;
};

class TransferTest : public ControlTest {
 protected:
  // Reads fix dno through four by-reference arguments and expects the call to succeed.
  Fix TrackData(int32_t dno) {
    Fix f;
    EXPECT_TRUE(Call("getTrackData", {Variant(dno), Variant(&f.lat), Variant(&f.lon),
                                      Variant(&f.alt), Variant(&f.ts)})
                    .AsBool());
    return f;
  }
  void ExpectTheThreeFixes() {
    ASSERT_EQ(Call("getTrackCount").AsLong(), 3);
    // 4730.123N is 47 + 30.123 / 60 = 47.50205 degrees and S or W makes a value negative; the time
    // 12:34:56 is 45296 seconds after midnight of HFDTE130311; the fourth B record, after
    // LXFLSTOP, is not counted.
    const Fix expected[] = {{47.50205, 8.20575, 1234, kUnix20110313 + 45296},
                            {-47.50206666666667, -8.20576666666667, 1235, kUnix20110313 + 45297},
                            {47.50208333333333, 8.20578333333333, 1236, kUnix20110313 + 45298}};
    for (int32_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const Fix f = TrackData(i);
      EXPECT_NEAR(f.lat, expected[i].lat, 1e-9);
      EXPECT_NEAR(f.lon, expected[i].lon, 1e-9);
      EXPECT_EQ(f.alt, expected[i].alt);
      EXPECT_EQ(f.ts, expected[i].ts);
    }
    // The name is the date and first fix's time in the form asctime gives, ending in a newline.
    EXPECT_EQ(Call("getTrackNameStr").AsText(), "Sun Mar 13 12:34:56 2011\n");
  }
  // A copy of each write the instrument received.
  std::vector<std::string> Heard() const { return instrument.heard; }
};

TEST_F(TransferTest, FlightListGivesEachFlightsDateAndTimes) {
  Open();
  instrument.flightList = kFlightList;
  ASSERT_TRUE(Call("downloadFlightList").AsBool());
  EXPECT_EQ(Call("getFlightCount").AsLong(), 2);
  std::vector<int16_t> fields(9, -1);
  std::vector<Variant> args{Variant(int32_t{1})};
  for (int16_t& f : fields) args.emplace_back(&f);
  ASSERT_TRUE(Call("getFlightProp", args).AsBool());
  // Index 1 is the second sentence: 02.01.11 starts at 09:00:00 and lasts 00:30:00, giving year
  // 11, month 1, day 2, hour 9, then 0 h 30 min 0 s.
  EXPECT_EQ(fields, (std::vector<int16_t>{11, 1, 2, 9, 0, 0, 0, 30, 0}));
  args[0] = Variant(int32_t{2});
  // Index 2 is past the two flights, so the call fails without writing any field.
  EXPECT_FALSE(Call("getFlightProp", args).AsBool());
  EXPECT_EQ(fields[0], 11);  // untouched
}

TEST_F(TransferTest, SpecifiedTrackFiresReceivingAndGivesItsFixes) {
  Open();
  instrument.igc = kIgc;
  ASSERT_TRUE(Call("downloadSpecifiedTrack", {Variant(int32_t{5})}).AsBool());
  // The flight number is sent with two digits in the request.
  EXPECT_EQ(Heard(), std::vector<std::string>{"$PBRTR,05,*43\r\n"});
  ExpectTheThreeFixes();
  // Seven lines: four in the first 128-byte block, three in the short one
  // that ends the answer, then the end.
  ASSERT_EQ(sizeof kIgc - 1, 196u);
  EXPECT_EQ(events, (std::vector<Receiving>{{4, 0}, {7, 0}, {0, 0}}));
  // The raw text stays in the control's file until the next transfer.
  EXPECT_EQ(tv::test::ReadFile(control.tempPath()), kIgc);
  Fix untouched;
  // Index 3 is one past the last of the three fixes.
  EXPECT_FALSE(
      Call("getTrackData", {Variant(int32_t{3}), Variant(&untouched.lat), Variant(&untouched.lon),
                            Variant(&untouched.alt), Variant(&untouched.ts)})
          .AsBool());
  EXPECT_EQ(untouched.ts, -1);
}

TEST_F(TransferTest, CurrentTrackAsksForTheInstrumentsFlight) {
  Open();
  instrument.igc = kIgc;
  ASSERT_TRUE(Call("downloadTrack").AsBool());
  EXPECT_EQ(Heard(), std::vector<std::string>{"$PBRIGC,*21\r\n"});
  ExpectTheThreeFixes();
  // A download that gets no answer fails and leaves no track or name from the previous one.
  instrument.silent = true;
  EXPECT_FALSE(Call("downloadTrack").AsBool());
  EXPECT_EQ(Call("getTrackCount").AsLong(), 0);
  EXPECT_EQ(Call("getTrackNameStr").AsText(), "");
}

TEST_F(TransferTest, WaypointListAndUpload) {
  Open();
  instrument.waypoints =
      "$PBRWPR,4730.123,N,00812.345,E,,TAKEOFF,1234*2E\r\n"
      "$PBRWPR,4730.123,S,00812.345,W,,LANDING,0400*00\r\n";
  // The second waypoint is south and west with altitude 0400, read back as 400.
  ASSERT_TRUE(Call("downloadWaypoint").AsBool());
  ASSERT_EQ(Call("getWaypointCount").AsLong(), 2);
  OleStr id = nullptr;
  OleStr comment = OleStrFromAnsi("old", 3);  // freed when replaced
  double lat = 0, lon = 0, alt = 0;
  ASSERT_TRUE(Call("getWaypointData", {Variant(int32_t{1}), Variant(&id), Variant(&comment),
                                       Variant(&lat), Variant(&lon), Variant(&alt)})
                  .AsBool());
  EXPECT_EQ(Utf8Of(id), "LANDING");
  // The received name field holds only LANDING, so it all becomes the ID and the comment is empty.
  EXPECT_EQ(Utf8Of(comment), "");
  EXPECT_NEAR(lat, -47.50205, 1e-9);
  EXPECT_NEAR(lon, -8.20575, 1e-9);
  EXPECT_EQ(alt, 400);
  // Strings returned through the out arguments belong to the caller.
  OleStrFree(id);
  OleStrFree(comment);

  // Cleared so that each upload's sentence is the last write heard.
  instrument.heard.clear();
  struct Upload {
    std::string id, comment;
    double lat, lon, alt;
    const char* sentence;
  } uploads[] = {
      {"ABC", "CD", 47.50205, 8.20575, 1234.7,
       "$PBRWPR,4730.123,N,00812.345,E,,ABC CD           ,1234*"},
      {"SOUTH", "", -0.5, -8.20575, -5, "$PBRWPR,0030.000,S,00812.345,W,,SOUTH            ,-005*"},
  };
  for (Upload& u : uploads) {
    SCOPED_TRACE(u.sentence);
    Variant idText(u.id), commentText(u.comment);
    ASSERT_TRUE(Call("uploadWaypoint",
                     {Variant(&idText.get()->bstrVal), Variant(&commentText.get()->bstrVal),
                      Variant(u.lat), Variant(u.lon), Variant(u.alt)})
                    .AsBool());
    ASSERT_FALSE(instrument.heard.empty());
    EXPECT_EQ(instrument.heard.back().substr(0, std::string(u.sentence).size()), u.sentence);
  }
}

TEST_F(TransferTest, UploadedNamesAreTextOfTheCodePage) {
  Open();
  struct Case {
    const char* codePage;
    std::u16string id;
    std::string name;  // the name as sent, before its padding
  } cases[] = {
      {"UTF-8", u"Z\u00fcrich", "Z\xc3\xbcrich"},
      {"CP1252", u"Z\u00fcrich", "Z\xfcrich"},
      {"CP1252", u"\u65e5\u672c", "??"},  // characters it lacks
      // A name longer than the field is cut before a character, not within.
      {"UTF-8", u"abcdefghijklmno\u00fc", "abcdefghijklmno"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // PlatformSetCodePage returns 1 when it accepts the code page.
    ASSERT_EQ(PlatformSetCodePage(TV_CP_ANSI, c.codePage), 1);
    OleStr id = OleStrAlloc(reinterpret_cast<const uint16_t*>(c.id.data()),
                            static_cast<uint32_t>(c.id.size()));
    OleStr comment = OleStrAlloc(nullptr, 0);
    instrument.heard.clear();
    EXPECT_TRUE(Call("uploadWaypoint",
                     {Variant(&id), Variant(&comment), Variant(47.0), Variant(8.0), Variant(500.0)})
                    .AsBool());
    OleStrFree(id);
    OleStrFree(comment);
    ASSERT_EQ(instrument.heard.size(), 1u);
    const std::string& sent = instrument.heard[0];
    // The name field follows the empty field after the longitude's hemisphere, so it starts two
    // bytes past ",,".
    const size_t at = sent.find(",,") + 2;
    // Whatever the name's length in bytes, the field is padded with spaces to 17.
    EXPECT_EQ(sent.substr(at, sent.find(',', at) - at),
              c.name + std::string(17 - c.name.size(), ' '));
  }
  PlatformSetCodePage(TV_CP_ANSI, nullptr);
}

TEST_F(TransferTest, AnsiTextIsCutAtTheBufferAndAtCharacters) {
  ASSERT_EQ(PlatformSetCodePage(TV_CP_ANSI, "UTF-8"), 1);
  const std::u16string text = u"a\u00fc\u00fc";  // 1 + 2 + 2 bytes
  OleStr s = OleStrAlloc(reinterpret_cast<const uint16_t*>(text.data()), 3);
  char out[5];
  AnsiOf(s, out, sizeof out);  // room for 4 bytes: the second character does not fit
  // The bytes after the last whole character are zero-filled, and so is the whole buffer for a
  // null string.
  EXPECT_EQ(std::string(out, 5), std::string("a\xc3\xbc\0\0", 5));
  AnsiOf(nullptr, out, sizeof out);
  EXPECT_EQ(std::string(out, 5), std::string(5, '\0'));
  OleStrFree(s);
  PlatformSetCodePage(TV_CP_ANSI, nullptr);
}

// ---- The temporary file ----

TEST_F(TransferTest, EachControlHasItsOwnTemporaryFileUntilItIsDestroyed) {
  // Each control creates its file on construction, named with the prefix nme, empty until a
  // transfer.
  std::string first, second;
  {
    CVarioportCtrl a(OnTheLine());
    CVarioportCtrl b(OnTheLine());
    first = a.tempPath();
    second = b.tempPath();
    EXPECT_NE(first, second);
    for (const std::string& path : {first, second}) {
      // rfind at position 0 finds nme only as a prefix of the file name.
      EXPECT_EQ(std::filesystem::path(path).filename().string().rfind("nme", 0), 0u) << path;
      EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
      EXPECT_EQ(std::filesystem::file_size(path), 0u);
    }
  }
  EXPECT_FALSE(std::filesystem::exists(first));
  EXPECT_FALSE(std::filesystem::exists(second));
}

TEST_F(TransferTest, TransferFailsWhenTheFileCannotBeWritten) {
  Open();
  instrument.igc = kIgc;
  instrument.waypoints = "$PBRWPR,4730.123,N,00812.345,E,,TAKEOFF,1234*2E\r\n";
  // Both first succeed so that the counts are non-zero before the file is broken.
  ASSERT_TRUE(Call("downloadTrack").AsBool());
  ASSERT_TRUE(Call("downloadWaypoint").AsBool());
  // A folder in the file's place.
  const std::string path = control.tempPath();
  ASSERT_EQ(::unlink(path.c_str()), 0);
  ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
  instrument.heard.clear();
  EXPECT_FALSE(Call("downloadTrack").AsBool());
  EXPECT_FALSE(Call("downloadSpecifiedTrack", {Variant(int32_t{0})}).AsBool());
  EXPECT_FALSE(Call("downloadWaypoint").AsBool());
  // A transfer whose file cannot be opened fails before any request reaches the line.
  EXPECT_TRUE(instrument.heard.empty()) << "nothing asked for that cannot be kept";
  // A failed transfer also drops the data of the previous successful one.
  EXPECT_EQ(Call("getTrackCount").AsLong(), 0);
  EXPECT_EQ(Call("getWaypointCount").AsLong(), 0);
  ASSERT_EQ(::rmdir(path.c_str()), 0);
  // A file that fills up.
  ASSERT_EQ(::symlink("/dev/full", path.c_str()), 0);
  EXPECT_FALSE(Call("downloadTrack").AsBool());
  EXPECT_FALSE(Call("downloadWaypoint").AsBool());
  EXPECT_EQ(Call("getTrackCount").AsLong(), 0);
}

TEST_F(TransferTest, TransferFailsWhenTheFileCannotBeReadBack) {
  Open();
  instrument.igc = kIgc;
  instrument.waypoints = "$PBRWPR,4730.123,N,00812.345,E,,TAKEOFF,1234*2E\r\n";
  // The file goes away while the answer arrives.
  const std::string path = control.tempPath();
  // Removing the file during the first Receiving event leaves nothing to read back after the
  // answer ends.
  onReceiving = [&] { ::unlink(path.c_str()); };
  EXPECT_FALSE(Call("downloadSpecifiedTrack", {Variant(int32_t{0})}).AsBool());
  EXPECT_EQ(Call("getTrackCount").AsLong(), 0);
  // The waypoint download is broken at the moment its request arrives instead.
  instrument.onRequest = [&](const std::string&) { ::unlink(path.c_str()); };
  EXPECT_FALSE(Call("downloadWaypoint").AsBool());
  EXPECT_EQ(Call("getWaypointCount").AsLong(), 0);
}

// The host learns how each answer ended: what a cut answer held is kept
// and the transfer succeeds; an endless one fails.
TEST_F(TransferTest, AnswerStateSaysWhetherTheAnswerWasCutOrOverItsCap) {
  Open();
  const std::string igcHead = "HFDTE130311\r\nB1234564730123N00812345EA0123401300\r\n";
  const std::string waypoint = "$PBRWPR,4730.123,N,00812.345,E,,TAKEOFF,1234*2E\r\n";
  struct Case {
    const char* name;
    const char* method;
    std::string* answer;
    std::string text;
    std::string flood;  // sent without end once the answer is out
    bool result;
    const char* count;
    int32_t kept;
    int32_t state;
  } cases[] = {
      {"whole track", "downloadTrack", &instrument.igc, igcHead + "G0123456789ABCDEF\r\n", "", true,
       "getTrackCount", 1, VARIOPORT_ANSWER_WHOLE},
      {"track cut inside a fix", "downloadTrack", &instrument.igc, igcHead + "B11131747", "", true,
       "getTrackCount", 1, VARIOPORT_ANSWER_CUT},
      {"waypoint list cut inside a line", "downloadWaypoint", &instrument.waypoints,
       waypoint + "$PBRWPR,4730.1", "", true, "getWaypointCount", 1, VARIOPORT_ANSWER_CUT},
      {"flight list cut inside a sentence", "downloadFlightList", &instrument.flightList,
       std::string(kFlightList) + "$PBRTL,02,02", "", true, "getFlightCount", 2,
       VARIOPORT_ANSWER_CUT},
      {"endless flight list", "downloadFlightList", &instrument.flightList, "", kFlightList, false,
       "getFlightCount", VARIOPORT_MAX_FLIGHTS, VARIOPORT_ANSWER_OVER_CAP},
      {"silent", "downloadTrack", &instrument.igc, "", "", false, "getTrackCount", 0,
       VARIOPORT_ANSWER_NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    *c.answer = c.text;
    // A non-empty flood makes the instrument install a starvation handler on the next request.
    instrument.flood = c.flood;
    EXPECT_EQ(Call(c.method).AsBool(), c.result);
    EXPECT_EQ(Call(c.count).AsLong(), c.kept);
    EXPECT_EQ(Call("getAnswerState").AsLong(), c.state);
    // Clears the handler the flood installed so that it cannot feed the next case.
    line.OnStarved({});
    // Drops bytes still queued on the line, so each case starts on a quiet line.
    line.Discard();
  }
}

}  // namespace
}  // namespace tv::varioport::test
