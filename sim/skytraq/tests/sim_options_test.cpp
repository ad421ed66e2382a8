/*
 * Checks that ParseOptions fills every LoggerConfig field, keeps the defaults when given nothing,
 * and builds log memory from either a raw dump or an IGC flight.
 */
#include "skytraq_sim/sim_options.h"

#include <gtest/gtest.h>

#include "skytraq_sim/log_format.h"
#include "skytraq_sim/logger_model.h"
#include "tv/testsupport.h"

namespace {

using skytraq_sim::LoggerConfig;
using skytraq_sim::ParseOptions;

TEST(SimOptions, TakesEveryMisbehaviour) {
  LoggerConfig c;
  std::string error;
  // The bare flags sit between value options without taking a value.
  ASSERT_TRUE(ParseOptions({"--nak",
                            "0x17",
                            "--silent",
                            "29",
                            "--nak",
                            "2",
                            "--garbage",
                            "10",
                            "--bad-log-checksum",
                            "--bad-frame-checksum",
                            "--short-sector",
                            "100",
                            "--stall-after",
                            "5000",
                            "--speed",
                            "115200",
                            "--total",
                            "300",
                            "--free",
                            "2"},
                           &c, &error))
      << error;
  // Repeated --nak options accumulate in one set; "0x17" parses as hex, and the --silent value 29
  // is 0x1D.
  EXPECT_EQ(c.misbehave.nak, (std::set<uint8_t>{0x17, 0x02}));
  EXPECT_EQ(c.misbehave.silent, (std::set<uint8_t>{0x1D}));
  EXPECT_EQ(c.misbehave.garbage, 10);
  EXPECT_TRUE(c.misbehave.badLogChecksum);
  EXPECT_TRUE(c.misbehave.badFrameChecksum);
  EXPECT_EQ(c.misbehave.shortSector, 100);
  EXPECT_EQ(c.misbehave.stallAfter, 5000);
  EXPECT_EQ(c.baud, 115200);
  EXPECT_EQ(c.totalSectors, 300);
  EXPECT_EQ(c.freeSectors, 2);
}

TEST(SimOptions, DefaultsToAWellBehavedEmptyLogger) {
  LoggerConfig c;
  std::string error;
  ASSERT_TRUE(ParseOptions({}, &c, &error));
  EXPECT_TRUE(c.image.empty());
  EXPECT_EQ(c.baud, 38400);
  EXPECT_TRUE(c.misbehave.nak.empty());
  EXPECT_EQ(c.misbehave.stallAfter, -1);
  skytraq_sim::LoggerModel m(c);
  // An empty image still leaves every sector free.
  EXPECT_EQ(m.freeSectors(), m.totalSectors());
}

TEST(SimOptions, LogFromADumpOrAFlight) {
  const std::string dump = tv::test::SharedData("skytraq/skytraq-realdata.bin");
  const std::string flight = tv::test::SharedData("igc/lad_lod_extensions.igc");
  // Skips rather than fails when the shared data files are absent.
  if (dump.empty() || flight.empty()) GTEST_SKIP() << "shared data absent";
  LoggerConfig c;
  std::string error;
  ASSERT_TRUE(ParseOptions({"--image", dump}, &c, &error)) << error;
  // The dump is taken byte for byte and is not padded while parsing.
  EXPECT_EQ(c.image.size(), 2188u);
  // A part sector is served as a whole one, erased after the dump.
  skytraq_sim::LoggerModel m(c);
  // The model pads the 2188 bytes to one whole 4096-byte sector and fills the rest with 0xFF.
  ASSERT_EQ(m.image().size(), static_cast<size_t>(skytraq_sim::kSectorBytes));
  EXPECT_EQ(m.image()[2188], 0xFF);

  // The flight's fixes as records from the first byte (the library's decoder
  // reads them back in Loggerlink's tests).
  ASSERT_TRUE(ParseOptions({"--igc", flight}, &c, &error)) << error;
  // ParseOptions resets c first, so this image comes only from the flight. It fills whole sectors
  // and starts with a full record.
  ASSERT_EQ(c.image.size() % skytraq_sim::kSectorBytes, 0u);
  EXPECT_EQ(c.image[0] >> 4, skytraq_sim::kFullKind);
}

}  // namespace
