// Conversions against PROJ's standard (not abridged) Molodensky
// transformation with the same five values: WGS 84 as the source ellipsoid,
// and the signs that take WGS 84 to the datum (PROJ's da, df, dx, dy, dz are
// target minus source, the table's are WGS 84 minus the datum).
#include <gtest/gtest.h>
#include <proj.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "geoshift/geoshift.h"

namespace {

constexpr double kDegreeTolerance = 1e-8;
constexpr double kHeightTolerance = 1e-4;  // metres

struct Region {
  const char* datum;
  double south, north, west, east;  // degrees
};

void PrintTo(const Region& r, std::ostream* os) {
  *os << r.datum;
}

const Region kRegions[] = {
    {"Tokyo", 24.0, 46.0, 123.0, 146.0},
    {"European 1950", 35.0, 71.0, -10.0, 40.0},
    {"NAD27 CONUS", 24.0, 50.0, -125.0, -66.0},
};

// A PROJ Molodensky operation with WGS 84 as its source ellipsoid; `sign` +1
// passes the shift that takes WGS 84 to the datum, -1 the opposite one.
class ProjMolodensky {
 public:
  ProjMolodensky(double dA, double dF, double dX, double dY, double dZ, double sign) {
    ctx_ = proj_context_create();
    char def[512];
    std::snprintf(def, sizeof def,
                  "+proj=molodensky +ellps=WGS84 +da=%.17g +df=%.17g +dx=%.17g +dy=%.17g +dz=%.17g",
                  -sign * dA, -sign * dF, -sign * dX, -sign * dY, -sign * dZ);
    pj_ = proj_create(ctx_, def);
  }
  ~ProjMolodensky() {
    if (pj_ != nullptr) proj_destroy(pj_);
    proj_context_destroy(ctx_);
  }
  ProjMolodensky(const ProjMolodensky&) = delete;
  ProjMolodensky& operator=(const ProjMolodensky&) = delete;
  bool ok() const { return pj_ != nullptr; }
  // Degrees and metres in, degrees and metres out.
  PJ_COORD Forward(double lat, double lon, double h) const {
    PJ_COORD out = proj_trans(pj_, PJ_FWD, proj_coord(proj_torad(lon), proj_torad(lat), h, 0));
    out.lpz.lam = proj_todeg(out.lpz.lam);
    out.lpz.phi = proj_todeg(out.lpz.phi);
    return out;
  }

 private:
  PJ_CONTEXT* ctx_ = nullptr;
  PJ* pj_ = nullptr;
};

void CompareOverRegion(const Region& r, bool toLocal) {
  SelectDatumByName_TVSH(r.datum);
  const ProjMolodensky proj(DeltaA_TVSH(), DeltaF_TVSH(), DeltaX_TVSH(), DeltaY_TVSH(),
                            DeltaZ_TVSH(), toLocal ? 1.0 : -1.0);
  ASSERT_TRUE(proj.ok());
  constexpr int kSteps = 12;
  for (int i = 0; i <= kSteps; ++i) {
    for (int j = 0; j <= kSteps; ++j) {
      for (double h : {-100.0, 0.0, 1500.0, 4500.0}) {
        const double lat = r.south + (r.north - r.south) * i / kSteps;
        const double lon = r.west + (r.east - r.west) * j / kSteps;
        SCOPED_TRACE(testing::Message() << lat << " " << lon << " " << h);
        double out[3];
        const auto fn = toLocal ? ConvertDatum_toLocal_TVSH : ConvertDatum_toWGS84_TVSH;
        ASSERT_EQ(fn(lat, lon, h, &out[0], &out[1], &out[2]), 1);
        const PJ_COORD ref = proj.Forward(lat, lon, h);
        EXPECT_NEAR(out[0], ref.lpz.phi, kDegreeTolerance);
        EXPECT_NEAR(out[1], ref.lpz.lam, kDegreeTolerance);
        EXPECT_NEAR(out[2], ref.lpz.z, kHeightTolerance);
      }
    }
  }
}

class ProjComparison : public testing::TestWithParam<Region> {
 protected:
  void TearDown() override { SelectDatum_TVSH(GetWGS84Number_TVSH()); }
};

TEST_P(ProjComparison, FromWgs84AgreesWithProj) {
  CompareOverRegion(GetParam(), true);
}

// Back to WGS 84 the values are negated and the WGS 84 ellipsoid stays the
// source: PROJ with the opposite signs gives the same positions.
TEST_P(ProjComparison, ToWgs84AgreesWithProjWithOppositeSigns) {
  CompareOverRegion(GetParam(), false);
}

INSTANTIATE_TEST_SUITE_P(Datums, ProjComparison, testing::ValuesIn(kRegions),
                         [](const testing::TestParamInfo<Region>& info) {
                           std::string name;
                           for (const char* p = info.param.datum; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

}  // namespace
