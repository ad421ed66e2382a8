#include "flytec_sentence.h"

#include <gtest/gtest.h>

#include <string>

namespace tv::varioport {
namespace {

TEST(FlytecSentence, ChecksumIsTheExclusiveOrOfTheBodyInTwoUpperCaseDigits) {
  struct Case {
    std::string body;
    const char* expected;
  } cases[] = {
      {"$PBRTR,05,", "$PBRTR,05,*43\r\n"},
      {"$PBRSNP,", "$PBRSNP,*21\r\n"},
      {"$", "$*00\r\n"},                          // nothing to sum
      {"$\x0A", "$\x0A*0A\r\n"},                  // one digit of value, two written
      {"$\xFF\x80\x01", "$\xFF\x80\x01*7E\r\n"},  // bytes of 0x80 and above
      {"$PBRWPR,\xE9", "$PBRWPR,\xE9*D0\r\n"},    // a byte of the code page
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.body);
    std::string sentence = c.body;
    AppendChecksum(sentence);
    EXPECT_EQ(c.expected, sentence);
  }
}

TEST(FlytecSentence, FixedRequestsCarryTheirOwnChecksums) {
  for (std::string_view request :
       {kIdentifyRequest, kFlightListRequest, kCurrentTrackRequest, kWaypointListRequest}) {
    SCOPED_TRACE(std::string(request));
    std::string sentence(request.substr(0, request.find('*')));
    EXPECT_EQ(',', sentence.back());  // every request body ends with a comma
    AppendChecksum(sentence);
    EXPECT_EQ(request, sentence);
  }
}

TEST(FlytecSentence, TrackRequestNumbersFlightsWithTwoDigits) {
  EXPECT_EQ("$PBRTR,00,*46\r\n", TrackRequest(0));
  EXPECT_EQ("$PBRTR,05,*43\r\n", TrackRequest(5));
  EXPECT_EQ("$PBRTR,99,*46\r\n", TrackRequest(VARIOPORT_MAX_FLIGHT_NO));
  // Numbers the two digits cannot carry are not sent.
  EXPECT_EQ("", TrackRequest(-1));
  EXPECT_EQ("", TrackRequest(VARIOPORT_MAX_FLIGHT_NO + 1));
  EXPECT_EQ(100, VARIOPORT_MAX_FLIGHTS);  // one for each number
}

}  // namespace
}  // namespace tv::varioport
