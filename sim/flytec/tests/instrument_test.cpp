// The simulated instrument's memory and answers, apart from the wire.
#include "flytec_sim/instrument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace flytec_sim {
namespace {

// An IGC file of another recorder: LF line ends, extensions after the
// altitudes, records between the fixes, a B record cut short, a flight
// across midnight UTC.
const char kSource[] =
    "AXCS0001\n"
    "HFDTEDATE:081116,02\n"
    "I023638FXA3940SIU\n"
    "B2359584430000S16930000EA0120001250012\n"
    "F235958010203\n"
    "B2359594430001S16930001EA0120101251013\n"
    "B000\n"
    "B0000014430002S16930002EV0120201252014\n"
    "G1234\n";

// MakeFlight rewrites the source as the expected text shows: LF becomes CR LF, the source's A, I,
// F and G records and the short "B000" record are dropped, each B record is cut to its first 35
// characters so the extensions go, and new A, HFFTYFRTYPE and G lines surround the kept date line
// and fixes.
TEST(SimFlight, KeepsTheDateLineAndTheFixesAsTheInstrumentWritesThem) {
  const SimFlight f = MakeFlight(kSource);
  EXPECT_EQ(
      "AXFLSIM FLYTEC SIMULATOR\r\n"
      "HFDTEDATE:081116,02\r\n"
      "HFFTYFRTYPE:FLYTEC,SIMULATOR\r\n"
      "B2359584430000S16930000EA0120001250\r\n"
      "B2359594430001S16930001EA0120101251\r\n"
      "B0000014430002S16930002EV0120201252\r\n"
      "G5F0A9C3E71B24D86A0F3C5E7192B4D6F\r\n",
      f.igc);
  // Only the three complete B records count as fixes.
  EXPECT_EQ(3, f.fixes);
  EXPECT_EQ(8, f.day);
  EXPECT_EQ(11, f.month);
  EXPECT_EQ(16, f.year);
  // 23:59:58 is 23*3600 + 59*60 + 58 = 86398 seconds into the day.
  EXPECT_EQ(86398, f.startSecond);
  // From 23:59:58 to 00:00:01 is 86400 + 1 - 86398 = 3 seconds, so the duration wraps past
  // midnight and does not go negative.
  EXPECT_EQ(3, f.seconds);  // across midnight
}

TEST(SimInstrument, FlightListSentencesAreFortyFourBytesWithTheirChecksums) {
  Instrument instrument(
      {MakeFlight(kSource), MakeFlight("HFDTE010203\nB1000004430000N16930000EA0120001250\n")}, {});
  // Each sentence carries the flight count, a zero-based index, the date, the start time and the
  // duration; a flight with a single fix lasts 00:00:00.
  const std::string list = instrument.Handle("$PBRTL,*74");
  EXPECT_EQ(
      "$PBRTL,02,00,08.11.16,23:59:58,00:00:03*7A\r\n"
      "$PBRTL,02,01,01.02.03,10:00:00,00:00:00*76\r\n",
      list);
  // Two sentences of 44 bytes, CR LF included.
  EXPECT_EQ(88u, list.size());
}

TEST(SimInstrument, AnswersEachRequestWithAMatchingChecksum) {
  Instrument instrument({MakeFlight(kSource), MakeFlight("B1000004430000N16930000EA0120001250\n")},
                        {{"TAKEOFF", -0.5, 8.20575, 1234}});
  EXPECT_EQ(instrument.Identity(), instrument.Handle("$PBRSNP,*21"));
  EXPECT_EQ(instrument.Flight(0), instrument.Handle("$PBRIGC,*21"));
  EXPECT_EQ(instrument.Flight(1), instrument.Handle("$PBRTR,01,*47"));
  EXPECT_NE(instrument.Flight(0), instrument.Flight(1));
  // Flight indices are zero-based, so with two flights, 02 is past the end and gets no answer.
  EXPECT_EQ("", instrument.Handle("$PBRTR,02,*44"));  // no such flight
  // Latitude -0.5 becomes 0 degrees 30.000 minutes S; longitude 8.20575 becomes 8 degrees and
  // 0.20575*60 = 12.345 minutes E.
  EXPECT_EQ("$PBRWPR,0030.000,S,00812.345,E,,TAKEOFF,1234*45\r\n",
            instrument.Handle("$PBRWPS,*38"));
  // Requests with a wrong checksum, or none, are not answered.
  EXPECT_EQ("", instrument.Handle("$PBRSNP,*22"));
  EXPECT_EQ("", instrument.Handle("$PBRTL,"));
  EXPECT_EQ("", instrument.Handle("PBRTL,*74"));
}

TEST(SimInstrument, RecordsEveryWaypointSentenceAndStoresTheSoundOnes) {
  Instrument instrument({}, {});
  const std::string good = "$PBRWPR,4730.123,N,00812.345,W,,ABC              ,-005*41";
  const std::string bad = "$PBRWPR,4730.123,N,00812.345,E,,ABC              ,1234*00";
  // Waypoint uploads get no answer whether their checksum is right or wrong.
  EXPECT_EQ("", instrument.Handle(good));
  EXPECT_EQ("", instrument.Handle(bad));
  // Both sentences are logged in order with a checksum flag, but only the sound one becomes a
  // waypoint.
  ASSERT_EQ(2u, instrument.uploads().size());
  EXPECT_EQ(good, instrument.uploads()[0].sentence);
  EXPECT_TRUE(instrument.uploads()[0].checksumOk);
  EXPECT_FALSE(instrument.uploads()[1].checksumOk);
  ASSERT_EQ(1u, instrument.waypoints().size());
  const SimWaypoint& w = instrument.waypoints()[0];
  // The name keeps its trailing padding.
  EXPECT_EQ("ABC              ", w.name);
  // 4730.123 N is 47 + 30.123/60 = 47.50205; the W in the longitude makes it negative.
  EXPECT_NEAR(47.50205, w.latitude, 1e-9);
  EXPECT_NEAR(-8.20575, w.longitude, 1e-9);
  // The altitude field "-005" parses to -5.
  EXPECT_EQ(-5, w.altitude);
}

}  // namespace
}  // namespace flytec_sim
