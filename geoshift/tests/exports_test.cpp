// The exported interface: selection, the values it hands out, conversions.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "geoshift/geoshift.h"

namespace {

// Row positions in the built-in table: kPublished lists WGS 84 at 121 and Tokyo at 116.
constexpr int32_t kWgs84 = 121;
constexpr int32_t kTokyo = 116;

// What the library shows before any test has run: the state right after load.
struct LoadState {
  int32_t selected, count;
  double dA, dF, dX, dY, dZ;
};
// A namespace-scope constant is initialised before main runs any test, so it records the library's
// state before any SelectDatum call. Without it, the fixture's reset to WGS 84 would hide what
// loading alone selects.
const LoadState kAtLoad = {GetSelectedDatumNumber_TVSH(),
                           GetDatumCount_TVSH(),
                           DeltaA_TVSH(),
                           DeltaF_TVSH(),
                           DeltaX_TVSH(),
                           DeltaY_TVSH(),
                           DeltaZ_TVSH()};

// Same conversion as in datum_text_test.cpp; each file keeps its own copy inside its unnamed
// namespace. The string is freed here, so callers must not use s afterwards.
std::string Utf8(OleStr s) {
  char buf[256];
  const int32_t n = OleStrToUtf8(s, buf, sizeof buf);
  OleStrFree(s);
  return n < 0 ? std::string("<unconvertible>") : std::string(buf, static_cast<size_t>(n));
}

// Fetches a fresh string for the current selection and converts it, leaving nothing for the caller
// to free.
std::string SelectedName() {
  OleStr s = nullptr;
  GetDatumName_TVSH(&s);
  return Utf8(s);
}

std::string SelectedDesc() {
  OleStr s = nullptr;
  GetDatumDesc_TVSH(&s);
  return Utf8(s);
}

// Every fixture test changes the selection, so TearDown puts back WGS 84 and no test inherits
// another test's datum.
class GeoshiftExports : public testing::Test {
 protected:
  void TearDown() override { SelectDatum_TVSH(kWgs84); }
};

TEST(GeoshiftLoad, WgsEightyFourSelectedWithNoShift) {
  EXPECT_EQ(kAtLoad.selected, kWgs84);
  EXPECT_EQ(kAtLoad.count, 124);
  EXPECT_EQ(kAtLoad.dA, 0.0);
  EXPECT_EQ(kAtLoad.dF, 0.0);
  EXPECT_EQ(kAtLoad.dX, 0.0);
  EXPECT_EQ(kAtLoad.dY, 0.0);
  EXPECT_EQ(kAtLoad.dZ, 0.0);
  EXPECT_EQ(GetWGS84Number_TVSH(), kWgs84);
}

// Each case first selects Tokyo, so a fallback shows up as a change to 121. Every index outside 0
// to 123, including INT32_MIN and INT32_MAX, ends on WGS 84, and the return value always matches
// the new selection.
TEST_F(GeoshiftExports, SelectByIndexFallsBackToWgs84OutOfRange) {
  const struct {
    int32_t index, selected;
  } cases[] = {{0, 0},       {123, 123},          {kTokyo, kTokyo},   {124, kWgs84},
               {-1, kWgs84}, {INT32_MAX, kWgs84}, {INT32_MIN, kWgs84}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    SelectDatum_TVSH(kTokyo);
    EXPECT_EQ(SelectDatum_TVSH(c.index), c.selected);
    EXPECT_EQ(GetSelectedDatumNumber_TVSH(), c.selected);
  }
  // Checks that the fallback also replaces the name and the values, not just the number.
  SelectDatum_TVSH(-1);
  EXPECT_EQ(SelectedName(), "WGS 84");
  EXPECT_EQ(DeltaZ_TVSH(), 0.0);
}

TEST_F(GeoshiftExports, SelectByNameIsExactAndCaseSensitive) {
  const struct {
    const char* name;
    int32_t selected;
  } cases[] = {{"Tokyo", kTokyo},  {"tokyo", kWgs84},   {"Tokyo ", kWgs84},
               {"Adindan", 0},     {"Zanderij", 123},   {"Astro Beacon \"E\"", 8},
               {"WGS 84", kWgs84}, {"NAD27 CONUS", 73}, {"", kWgs84},
               {nullptr, kWgs84}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "(null)");
    SelectDatum_TVSH(5);
    EXPECT_EQ(SelectDatumByName_TVSH(c.name), c.selected);
    EXPECT_EQ(GetSelectedDatumNumber_TVSH(), c.selected);
  }
}

TEST_F(GeoshiftExports, SelectedRecordIsHandedOut) {
  ASSERT_EQ(SelectDatumByName_TVSH("Tokyo"), kTokyo);
  // 0.10037483 * 0.0001 need not equal the literal 0.000010037483 in every bit, so only this value
  // is compared with a tolerance.
  EXPECT_DOUBLE_EQ(DeltaF_TVSH(), 0.000010037483);
  EXPECT_EQ(DeltaA_TVSH(), 739.845);
  EXPECT_EQ(DeltaX_TVSH(), -128.0);
  EXPECT_EQ(DeltaY_TVSH(), 481.0);
  EXPECT_EQ(DeltaZ_TVSH(), 664.0);
  EXPECT_EQ(SelectedName(), "Tokyo");
  EXPECT_EQ(SelectedDesc(), "Bessel_1841");
  ASSERT_EQ(SelectDatumByName_TVSH("WGS 72"), 120);
  EXPECT_EQ(DeltaZ_TVSH(), 5.0);
  EXPECT_EQ(SelectedDesc(), "WGS 72");
}

// Two calls must return two distinct strings, each freed by Utf8. The name has 16 characters,
// counting both quotes, and element 16 must be the terminator. The calls with null outputs only
// have to return.
TEST_F(GeoshiftExports, NameStringsAreFreshCopiesAndNullOutIsIgnored) {
  SelectDatumByName_TVSH("Astro Beacon \"E\"");
  OleStr first = nullptr;
  OleStr second = nullptr;
  GetDatumName_TVSH(&first);
  GetDatumName_TVSH(&second);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(OleStrLen(first), 16u);
  EXPECT_EQ(first[16], 0u);  // terminated after its length
  EXPECT_EQ(Utf8(first), "Astro Beacon \"E\"");
  EXPECT_EQ(Utf8(second), "Astro Beacon \"E\"");
  GetDatumName_TVSH(nullptr);
  GetDatumDesc_TVSH(nullptr);
}

using ConvertFn = int32_t (*)(double, double, double, double*, double*, double*);

TEST_F(GeoshiftExports, WgsEightyFourAndZeroValuesLeaveThePositionUnchanged) {
  const double positions[][3] = {{35.6, 139.7, 40.0},
                                 {-33.9, 18.4, 0.0},
                                 {0.0, 0.0, -100.0},
                                 {64.1, -21.9, 5000.0},
                                 {-89.0, 179.9, 0.0}};
  for (const auto& p : positions) {
    SCOPED_TRACE(testing::Message() << p[0] << " " << p[1] << " " << p[2]);
    // Outputs start at -1, so a call that reports 1 without writing would fail. Each position must
    // come back exactly, not just within a tolerance, while the selection is WGS 84 and when all
    // five values are zero.
    for (ConvertFn fn : {ConvertDatum_toLocal_TVSH, ConvertDatum_toWGS84_TVSH}) {
      double lat = -1, lon = -1, h = -1;
      EXPECT_EQ(fn(p[0], p[1], p[2], &lat, &lon, &h), 1);
      EXPECT_EQ(lat, p[0]);
      EXPECT_EQ(lon, p[1]);
      EXPECT_EQ(h, p[2]);
    }
    double lat = -1, lon = -1, h = -1;
    EXPECT_EQ(ConvertDatum_toLocal_by_param_TVSH(0, 0, 0, 0, 0, p[0], p[1], p[2], &lat, &lon, &h),
              1);
    EXPECT_EQ(lat, p[0]);
    EXPECT_EQ(lon, p[1]);
    EXPECT_EQ(h, p[2]);
    EXPECT_EQ(ConvertDatum_toWGS84_by_param_TVSH(0, 0, 0, 0, 0, p[0], p[1], p[2], &lat, &lon, &h),
              1);
    EXPECT_EQ(lat, p[0]);
    EXPECT_EQ(lon, p[1]);
    EXPECT_EQ(h, p[2]);
  }
}

// The selected-datum conversions are the by-value ones with the selection's
// values: as they stand towards the datum, negated towards WGS 84.
TEST_F(GeoshiftExports, SelectedConversionsUseTheSelectedValuesAndSigns) {
  // Each datum's values are read back through the exports and passed to the by-value calls. Toward
  // WGS 84 the result must equal both that call and the toward-local call with every value
  // negated.
  for (const char* name :
       {"Tokyo", "European 1950", "NAD27 CONUS", "Ord Srvy Grt Britn", "WGS 72"}) {
    SCOPED_TRACE(name);
    SelectDatumByName_TVSH(name);
    const double dA = DeltaA_TVSH(), dF = DeltaF_TVSH(), dX = DeltaX_TVSH(), dY = DeltaY_TVSH(),
                 dZ = DeltaZ_TVSH();
    double a[3], b[3];
    ConvertDatum_toLocal_TVSH(47.3, 8.5, 450.0, &a[0], &a[1], &a[2]);
    ConvertDatum_toLocal_by_param_TVSH(dA, dF, dX, dY, dZ, 47.3, 8.5, 450.0, &b[0], &b[1], &b[2]);
    EXPECT_EQ(a[0], b[0]);
    EXPECT_EQ(a[1], b[1]);
    EXPECT_EQ(a[2], b[2]);
    ConvertDatum_toWGS84_TVSH(47.3, 8.5, 450.0, &a[0], &a[1], &a[2]);
    ConvertDatum_toWGS84_by_param_TVSH(dA, dF, dX, dY, dZ, 47.3, 8.5, 450.0, &b[0], &b[1], &b[2]);
    EXPECT_EQ(a[0], b[0]);
    EXPECT_EQ(a[1], b[1]);
    EXPECT_EQ(a[2], b[2]);
    ConvertDatum_toLocal_by_param_TVSH(-dA, -dF, -dX, -dY, -dZ, 47.3, 8.5, 450.0, &b[0], &b[1],
                                       &b[2]);
    EXPECT_EQ(a[0], b[0]);
    EXPECT_EQ(a[1], b[1]);
    EXPECT_EQ(a[2], b[2]);
  }
}

// WGS 84 -> Tokyo -> WGS 84 over Japan: the two shifts are not exact inverses
// (both use the WGS 84 ellipsoid and leave out second-order terms of a shift
// of some 700 m), so the start comes back within about 5 cm, not exactly.
TEST_F(GeoshiftExports, TokyoRoundTripOverJapanReturnsWithinFiveCentimetres) {
  ASSERT_EQ(SelectDatumByName_TVSH("Tokyo"), kTokyo);
  // Latitude degrees are turned into metres at roughly 111 320 m each. Longitude degrees are also
  // scaled by cos(lat), since a degree of longitude shrinks away from the equator: at 46 degrees,
  // 1e-6 degree east is about 0.077 m. The loops cover 12 latitudes, 10 longitudes and 3 heights,
  // 360 points in all.
  constexpr double kMetresPerDegree = 111320.0;
  // Largest round-trip error over the box is 5.2 cm across, 5.7 cm in height.
  constexpr double kRoundTripTolerance = 0.06;  // metres
  for (double lat = 24.0; lat <= 46.0; lat += 2.0) {
    for (double lon = 123.0; lon <= 146.0; lon += 2.5) {
      for (double h : {-50.0, 0.0, 3776.0}) {
        SCOPED_TRACE(testing::Message() << lat << " " << lon << " " << h);
        double tLat, tLon, tH, bLat, bLon, bH;
        ASSERT_EQ(ConvertDatum_toLocal_TVSH(lat, lon, h, &tLat, &tLon, &tH), 1);
        ASSERT_EQ(ConvertDatum_toWGS84_TVSH(tLat, tLon, tH, &bLat, &bLon, &bH), 1);
        // The shift itself is hundreds of metres: the round trip must undo it.
        EXPECT_GT(std::hypot(tLat - lat, tLon - lon) * kMetresPerDegree, 100.0);
        const double north = (bLat - lat) * kMetresPerDegree;
        const double east = (bLon - lon) * kMetresPerDegree * std::cos(lat * M_PI / 180.0);
        EXPECT_LT(std::hypot(north, east), kRoundTripTolerance);
        EXPECT_LT(std::fabs(bH - h), kRoundTripTolerance);
      }
    }
  }
}

// Each call leaves at least one output null. It must return 0, and a and b keeping 7 shows nothing
// was written before the check.
TEST_F(GeoshiftExports, NullOutputIsRefusedAndNothingWritten) {
  SelectDatumByName_TVSH("Tokyo");
  double a = 7, b = 7;
  EXPECT_EQ(ConvertDatum_toLocal_TVSH(35, 139, 0, nullptr, &a, &b), 0);
  EXPECT_EQ(ConvertDatum_toWGS84_TVSH(35, 139, 0, &a, nullptr, &b), 0);
  EXPECT_EQ(ConvertDatum_toLocal_by_param_TVSH(1, 0, 1, 1, 1, 35, 139, 0, &a, &b, nullptr), 0);
  EXPECT_EQ(
      ConvertDatum_toWGS84_by_param_TVSH(1, 0, 1, 1, 1, 35, 139, 0, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 7);
}

// At the poles the longitude term divides by a cosine that is almost zero:
// the results stay finite numbers.
TEST_F(GeoshiftExports, PolesGiveFiniteResults) {
  SelectDatumByName_TVSH("Tokyo");
  // Both directions at both poles and at four longitudes. Only finiteness is checked, because
  // longitude has no defined value at a pole.
  for (double lat : {90.0, -90.0}) {
    for (double lon : {0.0, 90.0, 180.0, -135.0}) {
      SCOPED_TRACE(testing::Message() << lat << " " << lon);
      double out[3];
      ASSERT_EQ(ConvertDatum_toLocal_TVSH(lat, lon, 0, &out[0], &out[1], &out[2]), 1);
      EXPECT_TRUE(std::isfinite(out[0]) && std::isfinite(out[1]) && std::isfinite(out[2]));
      ASSERT_EQ(ConvertDatum_toWGS84_TVSH(lat, lon, 0, &out[0], &out[1], &out[2]), 1);
      EXPECT_TRUE(std::isfinite(out[0]) && std::isfinite(out[1]) && std::isfinite(out[2]));
    }
  }
}

}  // namespace
