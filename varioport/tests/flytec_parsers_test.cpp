// The answer parsers, one record at a time: the flight list sentence, the B
// record and the track it makes, the waypoint line and the upload sentence.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "flytec_flight_list.h"
#include "flytec_track.h"
#include "flytec_waypoint.h"

namespace tv::varioport {
namespace {

// Seconds from 1970-01-01 00:00 UTC to the day named by HFDTE130311; each fix adds its second of
// day to this value.
constexpr int32_t kUnix20110313 = 1299974400;  // 2011-03-13 00:00:00 UTC
// Degrees come from decimal minutes divided by 60, so they are compared with this tolerance rather
// than exactly.
constexpr double kTolerance = 1e-9;            // degrees

FlightEntry Flight(const std::string& sentence) {
  return ParseFlightRecord(reinterpret_cast<const uint8_t*>(sentence.data()), sentence.size());
}

// Lists the nine fields in the same order the cases give them, so one vector comparison checks
// them all.
std::vector<int16_t> Fields(const FlightEntry& e) {
  return {e.yy, e.mm, e.dd, e.uh, e.um, e.us, e.dh, e.dm, e.ds};
}

TEST(FlytecFlightRecord, ReadsTheDateAndBothTimes) {
  // The sentence is exactly kFlightRecordSize bytes. "13.03.11" gives 11, 3, 13 (the date read
  // from the end), and the two times give the last six numbers. The "12,03" after the tag is not
  // among the nine fields.
  const std::string sentence = "$PBRTL,12,03,13.03.11,12:34:56,01:02:03*48\r\n";
  ASSERT_EQ(sentence.size(), size_t{kFlightRecordSize});
  EXPECT_EQ((std::vector<int16_t>{11, 3, 13, 12, 34, 56, 1, 2, 3}), Fields(Flight(sentence)));
}

// A record cut short leaves its missing fields at zero instead of failing. In the fourth case a
// gap and stray separators move the 11, 12 and 56 into later slots. In the fifth case a leading CR
// LF is passed over.
TEST(FlytecFlightRecord, MissingFieldsReadAsZero) {
  struct Case {
    const char* sentence;
    std::vector<int16_t> fields;  // yy mm dd uh um us dh dm ds
  } cases[] = {
      {"$PBRTL,12,03,13.03.11,12:34", {11, 3, 13, 12, 34, 0, 0, 0, 0}},
      {"$PBRTL,12,03", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"$PBRTL,12,03,,.xx.11,12::56", {0, 0, 0, 11, 12, 0, 56, 0, 0}},  // fields shift
      {"\r\n$PBRTL,12,03,13.03.11,12:34:56,01:02:03*48", {11, 3, 13, 12, 34, 56, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    EXPECT_EQ(c.fields, Fields(Flight(c.sentence)));
  }
}

TEST(FlytecFlightRecord, ReadsNoMoreThanOneRecord) {
  // The bytes of a next record (or anything after the 44th byte) are not read.
  const std::string two = "$PBRTL,12,03,13.03.11,12:34:56,01:02:03*48\r\n$PBRTL,12,04,";
  const FlightEntry e = ParseFlightRecord(reinterpret_cast<const uint8_t*>(two.data()), 200);
  EXPECT_EQ((std::vector<int16_t>{11, 3, 13, 12, 34, 56, 1, 2, 3}), Fields(e));
}

// Layout: B, then HHMMSS, latitude DDMMmmm with N or S, longitude DDDMMmmm with E or W, a letter,
// then the five altitude digits. Example: 123456 is 12*3600 + 34*60 + 56 = 45296. 4730123 is 47 +
// 30.123/60 = 47.50205. "A01234" gives 1234. Any letter other than S or W counts as north or east.
TEST(FlytecBRecord, ReadsTimePositionAndPressureAltitude) {
  struct Case {
    const char* line;
    int32_t secondOfDay;
    double latitude, longitude, altitude;
  } cases[] = {
      {"B1234564730123N00812345EA0123401300", 45296, 47.50205, 8.20575, 1234},
      {"B1234564730123N00812345WA0123401300", 45296, 47.50205, -8.20575, 1234},
      {"B1234564730123S00812345EA0123401300", 45296, -47.50205, 8.20575, 1234},
      {"B0000000030000S00000000WA-000500000", 0, -0.5, 0.0, -5},  // south of the equator
      {"B2359599000000N18000000EV0000000000", 86399, 90.0, 180.0, 0},
      {"B1234564730123N00812345EA01", 45296, 47.50205, 8.20575, 1},  // altitude cut short
      {"B1234564730123N00812345E", 45296, 47.50205, 8.20575, 0},     // no altitude
      {"B1234564730123X00812345Z", 45296, 47.50205, 8.20575, 0},     // other letters: north, east
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    BRecordFix fix{};
    ASSERT_TRUE(ParseTrackBRecord(c.line, &fix));
    EXPECT_EQ(c.secondOfDay, fix.secondOfDay);
    EXPECT_NEAR(c.latitude, fix.latitude, kTolerance);
    EXPECT_NEAR(c.longitude, fix.longitude, kTolerance);
    EXPECT_EQ(c.altitude, fix.altitude);
  }
}

// Each line is rejected: empty, a bare B, a wrong record letter, a line cut before a hemisphere
// letter, a letter O in the time, and a space in the longitude.
TEST(FlytecBRecord, LinesWithoutAFixAreRejected) {
  for (const char* line :
       {"", "B", "A1234564730123N00812345EA0123401300",
        "B1234564730123N00812345",  // cut before the hemisphere
        "B12345647301",             // cut in the latitude
        "B12O4564730123N00812345EA0123401300", "B1234564730123N008 2345EA0123401300"}) {
    SCOPED_TRACE(line);
    BRecordFix fix{};
    EXPECT_FALSE(ParseTrackBRecord(line, &fix));
  }
}

// The fixes the parser keeps of the lines.
std::vector<TrackFix> Track(const std::vector<std::string>& lines) {
  // Feeds each line to Take in order and returns the fixes the parser kept.
  IgcTrackParser parser;
  for (const std::string& line : lines) parser.Take(line);
  return parser.fixes();
}

TEST(FlytecTrack, TheDateLineDatesTheFixes) {
  for (const char* date : {"HFDTE130311", "HFDTEDATE:130311,01", "HFDTEDATE:130311"}) {
    SCOPED_TRACE(date);
    const std::vector<TrackFix> fixes =
        Track({"AXFL6030", date, "HFPLTPILOT:Test", "B1234564730123N00812345EA0123401300"});
    ASSERT_EQ(1u, fixes.size());
    EXPECT_EQ(kUnix20110313 + 45296, fixes[0].time);
    EXPECT_EQ(1234.0, fixes[0].altitude);
  }
  // Without a date line the fixes fall on 1970-01-01.
  EXPECT_EQ(45296, Track({"B1234564730123N00812345EA0123401300"})[0].time);
}

// The drop from 86398 to 3 moves the fixes onto the next day. The later one-second step back, from
// 3 to 2, is not taken as another midnight, so that fix stays on the same next day.
TEST(FlytecTrack, FixesAfterMidnightFallOnTheNextDay) {
  const std::vector<TrackFix> fixes =
      Track({"HFDTE130311", "B2359584730123N00812345EA0123401300",
             "B0000034730123N00812345EA0123401300", "B0000024730123N00812345EA0123401300"});
  ASSERT_EQ(3u, fixes.size());
  EXPECT_EQ(kUnix20110313 + 86398, fixes[0].time);
  EXPECT_EQ(kUnix20110313 + 86400 + 3, fixes[1].time);
  EXPECT_EQ(kUnix20110313 + 86400 + 2, fixes[2].time);  // a step back within the day
}

// Once a run of B records has begun, an L record, a new date line or an empty line ends the track.
// A G record after the run and damaged B lines inside it do not end the track.
TEST(FlytecTrack, TheFirstUnbrokenRunOfBRecordsIsTheTrack) {
  const std::string b1 = "B1200004730123N00812345EA0123401300";
  const std::string b2 = "B1200014730123N00812345EA0123501300";
  const std::string b3 = "B1200024730123N00812345EA0123601300";
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    size_t fixes;
  } cases[] = {
      {"an L record ends it", {"HFDTE130311", b1, b2, "LXFL pause", b3}, 2},
      {"a date line within ends it", {b1, "HFDTE140311", b2}, 1},
      {"an empty line ends it", {b1, "", b2}, 1},
      {"a G record after it", {"HFDTE130311", b1, b2, b3, "G0123456789ABCDEF"}, 3},
      {"a damaged B record is passed over", {b1, "B12000", b2, "B1200034730X", b3}, 3},
      {"no B record", {"AXFL6030", "HFDTE130311", "G0123"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.fixes, Track(c.lines).size());
  }
}

TEST(FlytecTrack, KeepsEveryFixOfALongRun) {
  IgcTrackParser parser;
  parser.Take("HFDTE130311");
  constexpr int kFixes = 30000;  // more than 24000: none is dropped
  char line[64];
  for (int i = 0; i < kFixes; ++i) {
    // Here i never reaches 86400, so the seconds run from 0 to 29999 on the one day, and the last
    // fix falls at base + 29999. The altitude i % 10000 always fits its five digits.
    const int s = i % 86400;
    std::snprintf(line, sizeof line, "B%02d%02d%02d4730123N00812345EA%05d01300", s / 3600,
                  s / 60 % 60, s % 60, i % 10000);
    ASSERT_TRUE(parser.Take(line));
  }
  ASSERT_EQ(size_t{kFixes}, parser.fixes().size());
  EXPECT_EQ(kUnix20110313 + kFixes - 1, parser.fixes().back().time);
  // After the run, an L record is refused and the parser reports that the track has ended.
  EXPECT_FALSE(parser.Take("LXFL end"));
  EXPECT_TRUE(parser.Ended());
}

TEST(FlytecTrack, NameIsTheFirstFixTimeInAsctimeForm) {
  // TrackName formats the time in asctime form, trailing newline included; 45296 s is 12:34:56.
  EXPECT_EQ("Sun Mar 13 12:34:56 2011\n", TrackName(kUnix20110313 + 45296));
}

// The last two digits before the dot are whole minutes and everything before them is degrees. For
// example, "4730" is 47 + 30/60 = 47.5. A leading minus carries through, and text that is empty or
// not a number gives 0.
TEST(FlytecWaypoint, DegreesAndMinutesToDegrees) {
  struct Case {
    const char* text;
    double degrees;
  } cases[] = {
      {"4730.123", 47.50205}, {"00812.345", 8.20575},   {"0030.000", 0.5},
      {"18000.000", 180.0},   {"-4730.123", -47.50205}, {"", 0.0},
      {"xyz", 0.0},           {"4730", 47.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_NEAR(c.degrees, DegMinToDegrees(c.text), kTolerance);
  }
}

// Fields after the tag are latitude, N/S, longitude, E/W, a field that is skipped, the name and
// the altitude. The name is kept up to 19 bytes with its spaces. The second case keeps the first
// case's *2E although its letters differ, and it is still read.
TEST(FlytecWaypoint, ListLineGivesNamePositionAndAltitude) {
  struct Case {
    const char* line;
    const char* name;
    double latitude, longitude, altitude;
  } cases[] = {
      {"$PBRWPR,4730.123,N,00812.345,E,,TAKEOFF,1234*2E", "TAKEOFF", 47.50205, 8.20575, 1234},
      {"$PBRWPR,4730.123,S,00812.345,W,,TAKEOFF,1234*2E", "TAKEOFF", -47.50205, -8.20575, 1234},
      {"$PBRWPR,4730.123,N,00812.345,E,,ABCDEFGHIJKLMNOPQRSTUVWXY,0012", "ABCDEFGHIJKLMNOPQRS",
       47.50205, 8.20575, 12},  // 25 characters: the first 19
      {"$PBRWPR,4730.123,N,00812.345,E,X,LANDING          ,-005*00", "LANDING          ", 47.50205,
       8.20575, -5},
      {"$PBRWPR,,,,,,,,", "", 0.0, 0.0, 0},  // seven empty fields
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    DeviceWaypoint w{};
    ASSERT_TRUE(ParseWaypointLine(c.line, &w));
    EXPECT_STREQ(c.name, w.name);
    EXPECT_NEAR(c.latitude, w.latitude, kTolerance);
    EXPECT_NEAR(c.longitude, w.longitude, kTolerance);
    EXPECT_EQ(c.altitude, w.altitude);
  }
}

// A trailing comma with nothing after it still falls short of a full line, and a sentence with a
// different tag is rejected too.
TEST(FlytecWaypoint, ListLineWithFewerThanEightFieldsIsRejected) {
  for (const char* line : {"", "$PBRWPR,4730.123,N,00812.345,E,,TAKEOFF",
                           "$PBRWPR,4730.123,N,00812.345,E,,TAKEOFF,", "$PBRWPS,*38"}) {
    SCOPED_TRACE(line);
    DeviceWaypoint w{};
    EXPECT_FALSE(ParseWaypointLine(line, &w));
  }
}

TEST(FlytecWaypoint, NameIsNeverCutInsideACharacter) {
  // 18 ASCII bytes, then a two-byte character of UTF-8 (the C locale's code
  // page here): the 19th and 20th bytes would split it.
  DeviceWaypoint w{};
  ASSERT_TRUE(ParseWaypointLine("$PBRWPR,0,N,0,E,,ABCDEFGHIJKLMNOPQR\xC3\xA9,0", &w));
  // The name stops at 18 bytes rather than keeping half of the two-byte character.
  EXPECT_STREQ("ABCDEFGHIJKLMNOPQR", w.name);
}

// `text` padded with spaces to the width of the name field.
std::string Padded(const std::string& text) {
  // The expected field: the text followed by spaces out to kNameFieldWidth bytes, which is 17, as
  // the upload sentences show.
  return text + std::string(kNameFieldWidth - text.size(), ' ');
}

TEST(FlytecWaypoint, NameFieldIsSeventeenSafeBytes) {
  struct Case {
    const char* id;
    const char* comment;
    std::string field;
  } cases[] = {
      {"ABC", "", Padded("ABC")},
      {"ABC", "CD", Padded("ABC CD")},
      {"TAKEOFF SOUTH", "GRASS STRIP", Padded("TAKEOFF SOUTH GR")},  // 16 bytes of text
      {nullptr, nullptr, Padded("")},
      {"A,B*C$D!E", "F\\G^H~I", Padded("A B C D E F G H")},
      {"TAB\tCR\rLF\n", "\x7F", Padded("TAB CR LF")},
      {"\xC3\xA9t\xC3\xA9", "", Padded("\xC3\xA9t\xC3\xA9")},      // characters of the code page
      {"ABCDEFGHIJKLMNO\xC3\xA9", "", Padded("ABCDEFGHIJKLMNO")},  // none cut in half
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(c.field, WaypointNameField(c.id, c.comment));
  }
}

// Latitude is written as DDMM.mmm and longitude as DDDMM.mmm, each with its hemisphere letter.
// Next come an empty field and the 17-byte name. The altitude is truncated toward zero and
// zero-padded to four characters, sign included, for example -5 gives "-005". Minutes that would
// round to 60.000 carry into the degrees, so 46.99999999 becomes 4700.000.
TEST(FlytecWaypoint, UploadSentenceForms) {
  struct Case {
    const char* name;
    double latitude, longitude, altitude;
    const char* body;  // the sentence up to its checksum
  } cases[] = {
      {"the example", 47.50205, 8.20575, 1234.7,
       "$PBRWPR,4730.123,N,00812.345,E,,ABC              ,1234"},
      {"south and west", -47.50205, -8.20575, 0,
       "$PBRWPR,4730.123,S,00812.345,W,,ABC              ,0000"},
      {"between -1 and 0 degrees", -0.5, -0.25, -5,
       "$PBRWPR,0030.000,S,00015.000,W,,ABC              ,-005"},
      {"minutes that round up to 60", 46.99999999, 179.999999999, 3,
       "$PBRWPR,4700.000,N,18000.000,E,,ABC              ,0003"},
      {"a negative altitude truncates towards zero", 0, 0, -0.9,
       "$PBRWPR,0000.000,N,00000.000,E,,ABC              ,0000"},
      {"an altitude of nine digits at most", 1, 1, 1e12,
       "$PBRWPR,0100.000,N,00100.000,E,,ABC              ,999999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string expected = c.body;
    char checksum[8];
    uint8_t sum = 0;
    // The checksum is the XOR of every byte after the '$', printed as two uppercase hex digits and
    // followed by CR LF.
    for (size_t i = 1; i < expected.size(); ++i) sum ^= static_cast<uint8_t>(expected[i]);
    std::snprintf(checksum, sizeof checksum, "*%02X\r\n", sum);
    EXPECT_EQ(expected + checksum,
              WaypointSentence("ABC", "", c.latitude, c.longitude, c.altitude));
  }
  // A fixed checksum, so the sum is checked against a known value as well as against the loop
  // above.
  EXPECT_EQ("$PBRWPR,4730.123,N,00812.345,E,,ABC              ,1234*4F\r\n",
            WaypointSentence("ABC", "", 47.50205, 8.20575, 1234.7));
}

// A latitude beyond 90 or a longitude beyond 180 in size, or a NaN in any of the three values,
// gives an empty sentence, so nothing is sent.
TEST(FlytecWaypoint, PositionsTheSentenceCannotCarryAreNotSent) {
  const double nan = std::nan("");
  for (const auto& [lat, lon, alt] :
       {std::tuple{90.5, 0.0, 0.0}, std::tuple{0.0, -181.0, 0.0}, std::tuple{nan, 0.0, 0.0},
        std::tuple{0.0, nan, 0.0}, std::tuple{0.0, 0.0, nan}}) {
    EXPECT_EQ("", WaypointSentence("X", "", lat, lon, alt)) << lat << " " << lon << " " << alt;
  }
}

}  // namespace
}  // namespace tv::varioport
