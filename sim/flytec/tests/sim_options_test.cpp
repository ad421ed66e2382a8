/*
 * Checks the two option parsers that fill a simulator's configuration. ParseWaypoints reads
 * "name,lat,lon,alt" lines and reports the first bad line whole. ParseOptions sets the
 * misbehaviour switches and rejects bad values by naming the option.
 */
#include "flytec_sim/sim_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace flytec_sim {
namespace {

TEST(FlytecSimOptions, WaypointLines) {
  std::vector<SimWaypoint> w;
  std::string error;
  // Lines starting with '#' and blank lines are skipped, CR LF and a last line without an end are
  // both read, and names may hold spaces.
  ASSERT_TRUE(ParseWaypoints("# comment\r\n\nA,47.5,-8.25,1200\r\nB B,-0.5,180,-5", &w, &error));
  ASSERT_EQ(2u, w.size());
  EXPECT_EQ("A", w[0].name);
  EXPECT_EQ(-8.25, w[0].longitude);
  EXPECT_EQ("B B", w[1].name);
  EXPECT_EQ(-5, w[1].altitude);
  // Too few or too many fields, a latitude past 90 or a longitude past 180, an empty name, a
  // non-number and a fractional altitude are each refused.
  for (const char* bad : {"A,47.5,8.25", "A,91,0,0", "A,0,181,0", ",0,0,0", "A,x,0,0", "A,0,0,1.5",
                          "A,0,0,0,extra"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseWaypoints(bad, &w, &error));
    EXPECT_EQ(std::string("not a waypoint: ") + bad, error);
  }
}

TEST(FlytecSimOptions, Misbehaviour) {
  SimConfig config;
  std::string error;
  ASSERT_TRUE(
      ParseOptions({"--silent", "--cut-after", "100", "--pause-at", "7", "--pause-ms", "250",
                    "--busy-ms", "30", "--unpaced", "--flood", "--xoff-after-identify"},
                   &config, &error))
      << error;
  EXPECT_TRUE(config.misbehave.silent);
  EXPECT_EQ(100, config.misbehave.cutAfter);
  EXPECT_EQ(7, config.misbehave.pauseAt);
  EXPECT_EQ(250u, config.misbehave.pauseMs);
  EXPECT_EQ(30u, config.misbehave.busyMs);
  EXPECT_FALSE(config.paced);
  EXPECT_TRUE(config.misbehave.flood);
  EXPECT_TRUE(config.misbehave.xoffAfterIdentify);
  // Parsing no arguments clears the flags set by the previous call.
  ASSERT_TRUE(ParseOptions({}, &config, &error));
  EXPECT_FALSE(config.misbehave.flood);
  EXPECT_FALSE(config.misbehave.xoffAfterIdentify);
  // A negative value for the millisecond option is refused.
  EXPECT_FALSE(ParseOptions({"--pause-ms", "-3"}, &config, &error));
  EXPECT_EQ("bad value for --pause-ms: -3", error);
}

}  // namespace
}  // namespace flytec_sim
