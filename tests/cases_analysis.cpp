// Every Terrameter, Soarscope and Geoshift export under a refused allocation.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "export_cases.h"
#include "geoshift/geoshift.h"
#include "soarscope/soarscope.h"
#include "terrameter/terrameter.h"

namespace tv::test {
namespace {

// Failure value of the Terrameter exports, which return a quiet NaN when they cannot compute.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Samples of the flight: a power of two, so that one more moves the store.
constexpr int kCirclingSamples = 120, kSamples = 256;

// Set-up for cases that need no prior state; Terrameter keeps none.
void Nothing() {}

// Wraps an export returning one value: the call's result is recorded, and failure is the single
// value expected in its place.
template <class Call>
ExportCase Plain(std::string name, std::function<void()> setUp, double failure, Call call) {
  return {std::move(name), std::move(setUp), [call](Values& r) { r.add(call()); }, {failure}};
}

// One case per export of terrameter.h, twelve in all; the two void exports record their outputs
// and list no failure value.
std::vector<ExportCase> TerrameterCases() {
  // No set-up and NaN on failure, the pattern of the plain value-returning exports.
  auto geodesy = [](std::string name, auto call) {
    return Plain(std::move(name), Nothing, kNaN, call);
  };
  return {
      geodesy("rad2deg", [] { return rad2deg(1.0); }),
      geodesy("deg2rad", [] { return deg2rad(90.0); }),
      {"rotate_deg",
       Nothing,
       [](Values& r) {
         // Outputs start at zero, so the recorded values are defined even where the export writes
         // none.
         double x = 0, y = 0;
         rotate_deg(1.0, 0.0, 0.0, 0.0, 90.0, &x, &y);
         r.add(x);
         r.add(y);
       },
       {}},
      geodesy("dist_p2l", [] { return dist_p2l(1.0, 1.0, 0.0, 0.0, 2.0, 0.0); }),
      geodesy("dist2deg", [] { return dist2deg(111000.0, 0.0); }),
      geodesy("CalcDistance", [] { return CalcDistance(47.0, 11.0, 47.5, 11.5, 0.0); }),
      geodesy("CalcAngle", [] { return CalcAngle(0.0, 1.0, 0.0, 0.0, 1.0, 0.0); }),
      geodesy("CalcDirection", [] { return CalcDirection(47.0, 11.0, 47.5, 11.5); }),
      geodesy("bearingDeg2descartesDeg", [] { return bearingDeg2descartesDeg(30.0); }),
      {"CalcCoord_from_distance",
       Nothing,
       [](Values& r) {
         double lat = 0, lon = 0;
         CalcCoord_from_distance(47.0, 11.0, 45.0, 1000.0, &lat, &lon);
         r.add(lat);
         r.add(lon);
       },
       {}},
      geodesy("CalcFAISectorDirection",
              [] { return CalcFAISectorDirection(47.0, 11.0, 47.5, 11.5, 47.0, 12.0); }),
      {"CalcCylinderTangency",
       Nothing,
       [](Values& r) {
         double lat = 0, lon = 0;
         // Records the returned distance and then the point; only the distance has a failure value
         // listed.
         r.add(CalcCylinderTangency(47.0, 11.0, 400.0, 47.5, 11.5, 1000.0, 47.0, 12.0, 400.0, 1,
                                    &lat, &lon));
         r.add(lat);
         r.add(lon);
       },
       {kNaN}},
  };
}

// Set-up for the result getters: the sample flight is rebuilt and then analysed, so each getter
// reads the results of an analysis of the same samples.
void Analysed() {
  FillFlight();
  DoAnalysisFlightData();
}

// Reads two integer outputs of a result getter.
template <class Get>
ExportCase Pair(std::string name, Get get) {
  // Both outputs start at zero and are recorded in order; no failure values are listed.
  return {std::move(name),
          Analysed,
          [get](Values& r) {
            int32_t a = 0, b = 0;
            get(&a, &b);
            r.add(a);
            r.add(b);
          },
          {}};
}

std::vector<ExportCase> SoarscopeCases() {
  // Analysed set-up and 0 as the failure value of each single-result getter.
  auto result = [](std::string name, auto call) {
    return Plain(std::move(name), Analysed, 0, call);
  };
  return {
      {"GetDebugDataFlightData",
       Analysed,
       [](Values& r) {
         double course = 0, rate = 0, filtered = 0, smoothed = 0;
         int32_t status = 0;
         // Index 30 falls within the circling part of the flight, samples 0 to 119.
         GetDebugDataFlightData(30, &course, &rate, &filtered, &smoothed, &status);
         for (double v : {course, rate, filtered, smoothed, double(status)}) r.add(v);
       },
       {}},
      {"ClearFlightData",
       FillFlight,
       [](Values&) { ClearFlightData(); },
       {},
       [](Values& r) { r.add(GetFlightDataCount()); }},
      Plain("AddFlightData", FillFlight, kSamples,
            [] { return AddFlightData(47.2, 11.2, 900.0, kSamples); }),
      Plain("GetFlightDataCount", FillFlight, 0, [] { return GetFlightDataCount(); }),
      {"GetFlightData",
       FillFlight,
       [](Values& r) {
         double lat = 0, lon = 0, alt = 0;
         int32_t time = 0;
         // Index 5 exists after FillFlight; the return value is recorded first, and -1 is the
         // value expected if the call fails.
         r.add(GetFlightData(5, &lat, &lon, &alt, &time));
         for (double v : {lat, lon, alt, double(time)}) r.add(v);
       },
       {-1}},
      {"SetCenteringThresholdFlightData",
       FillFlight,
       [](Values&) { SetCenteringThresholdFlightData(2.0, 45.0); },
       {}},
      {"DoAnalysisFlightData",
       FillFlight,
       [](Values&) { DoAnalysisFlightData(); },
       {0, 0},  // a failed analysis leaves no climb and no glide
       [](Values& r) {
         // Read after DoAnalysisFlightData returns, since that export has no result of its own to
         // record.
         r.add(GetClimbCountFlightData());
         r.add(GetStraightGlideCountFlightData());
       }},
      Pair("GetClimbDataIndexFlightData",
           [](int32_t* a, int32_t* b) { GetClimbDataIndexFlightData(0, a, b); }),
      result("GetCenteringStatusFlightData", [] { return GetCenteringStatusFlightData(40); }),
      result("GetCWCenteringCountFlightData", [] { return GetCWCenteringCountFlightData(); }),
      result("GetCCWCenteringCountFlightData", [] { return GetCCWCenteringCountFlightData(); }),
      result("GetWindSpeedFlightData", [] { return GetWindSpeedFlightData(); }),
      result("GetWindDirectionFlightData", [] { return GetWindDirectionFlightData(); }),
      result("GetClimbCountFlightData", [] { return GetClimbCountFlightData(); }),
      result("GetClimbRateFlightData", [] { return GetClimbRateFlightData(0); }),
      result("GetWindSpeedInClimbFlightData", [] { return GetWindSpeedInClimbFlightData(0); }),
      result("GetWindDirectionInClimbFlightData",
             [] { return GetWindDirectionInClimbFlightData(0); }),
      result("GetStraightGlideCountFlightData", [] { return GetStraightGlideCountFlightData(); }),
      Pair("GetStraightGlideDataIndexFlightData",
           [](int32_t* a, int32_t* b) { GetStraightGlideDataIndexFlightData(0, a, b); }),
      result("GetStraightGlideDistanceFlightData",
             [] { return GetStraightGlideDistanceFlightData(0); }),
      result("GetStraightGlideSpeedFlightData", [] { return GetStraightGlideSpeedFlightData(0); }),
      result("GetStraightGlideLbyDFlightData", [] { return GetStraightGlideLbyDFlightData(0); }),
      result("GetFlightTimeFlightData", [] { return GetFlightTimeFlightData(); }),
      result("GetTotalDistanceFlightData", [] { return GetTotalDistanceFlightData(); }),
      result("GetAverageSpeedFlightData", [] { return GetAverageSpeedFlightData(); }),
  };
}

// Set-up for every Geoshift case: a datum is selected by name first, so getters and conversions
// work on it.
void TokyoSelected() {
  SelectDatumByName_TVSH("Tokyo");
}

// Length of a returned string, or -1 when none came back; the string is freed here in either case,
// so callers must not use it afterwards.
double Length(OleStr s) {
  const double n = s ? double(OleStrLen(s)) : -1.0;
  OleStrFree(s);
  return n;
}

template <class Convert>
ExportCase Conversion(std::string name, Convert convert) {
  // Records the conversion's return value and then its three outputs, each starting at zero; 0 is
  // the failure value of the return.
  return {std::move(name),
          TokyoSelected,
          [convert](Values& r) {
            double lat = 0, lon = 0, height = 0;
            r.add(convert(&lat, &lon, &height));
            r.add(lat);
            r.add(lon);
            r.add(height);
          },
          {0}};
}

std::vector<ExportCase> GeoshiftCases() {
  // Datum getters with Tokyo selected; the failure value differs per call: -1 for numbers and
  // selections, 0 for counts and deltas.
  auto datum = [](std::string name, double failure, auto call) {
    return Plain(std::move(name), TokyoSelected, failure, call);
  };
  // String getters write through an out pointer; only the length is recorded.
  auto text = [](std::string name, void (*get)(OleStr*)) {
    return ExportCase{std::move(name),
                      TokyoSelected,
                      [get](Values& r) {
                        // Starts null, so a getter that writes nothing records -1.
                        OleStr s = nullptr;
                        get(&s);
                        r.add(Length(s));
                      },
                      {0}};
  };
  return {
      datum("GetWGS84Number_TVSH", -1, [] { return GetWGS84Number_TVSH(); }),
      datum("GetDatumCount_TVSH", 0, [] { return GetDatumCount_TVSH(); }),
      datum("SelectDatum_TVSH", -1, [] { return SelectDatum_TVSH(5); }),
      datum("SelectDatumByName_TVSH", -1, [] { return SelectDatumByName_TVSH("Adindan"); }),
      datum("GetSelectedDatumNumber_TVSH", -1, [] { return GetSelectedDatumNumber_TVSH(); }),
      text("GetDatumName_TVSH", GetDatumName_TVSH),
      text("GetDatumDesc_TVSH", GetDatumDesc_TVSH),
      datum("DeltaA_TVSH", 0, [] { return DeltaA_TVSH(); }),
      datum("DeltaF_TVSH", 0, [] { return DeltaF_TVSH(); }),
      datum("DeltaX_TVSH", 0, [] { return DeltaX_TVSH(); }),
      datum("DeltaY_TVSH", 0, [] { return DeltaY_TVSH(); }),
      datum("DeltaZ_TVSH", 0, [] { return DeltaZ_TVSH(); }),
      Conversion("ConvertDatum_toLocal_TVSH",
                 [](double* a, double* b, double* c) {
                   return ConvertDatum_toLocal_TVSH(35.0, 139.0, 10.0, a, b, c);
                 }),
      Conversion("ConvertDatum_toWGS84_TVSH",
                 [](double* a, double* b, double* c) {
                   return ConvertDatum_toWGS84_TVSH(35.0, 139.0, 10.0, a, b, c);
                 }),
      Conversion("ConvertDatum_toLocal_by_param_TVSH",
                 [](double* a, double* b, double* c) {
                   return ConvertDatum_toLocal_by_param_TVSH(739.845, 0.10037483e-4, -128, 481, 664,
                                                             35.0, 139.0, 10.0, a, b, c);
                 }),
      Conversion("ConvertDatum_toWGS84_by_param_TVSH",
                 [](double* a, double* b, double* c) {
                   return ConvertDatum_toWGS84_by_param_TVSH(739.845, 0.10037483e-4, -128, 481, 664,
                                                             35.0, 139.0, 10.0, a, b, c);
                 }),
  };
}

}  // namespace

// Rebuilds the sample flight from an empty store: 120 circling samples, then 136 gliding ones, one
// per time unit; the centering threshold is set before any sample is added.
void FillFlight() {
  ClearFlightData();
  SetCenteringThresholdFlightData(2.0, 45.0);
  // kPi is pi to 14 decimals, not the library's 3.14159265359; 111000 m per degree is a round
  // figure used for both axes.
  constexpr double kMetresPerDegree = 111000.0, kRadius = 80.0, kPi = 3.14159265358979;
  double north = 0, east = 0;  // metres from the start
  for (int i = 0; i < kSamples; ++i) {
    double lat, lon, alt;
    // 12 degrees per sample is 30 samples per circle, so the 120 samples make four circles; the
    // climb ends at 1178.5 m at sample 119.
    if (i < kCirclingSamples) {  // circles of 30 s drifting east, climbing 1.5 m/s
      const double a = i * 12.0 * kPi / 180.0;
      north = kRadius * std::cos(a);
      east = kRadius * std::sin(a) + i * 3.0;
      alt = 1000.0 + i * 1.5;
    } else {  // then a glide north at 20 m/s, sinking 1 m/s
      // The glide keeps the last east offset and starts at 1180 m, so altitude steps up 1.5 m at
      // sample 120.
      north += 20.0;
      alt = 1180.0 - (i - kCirclingSamples);
    }
    lat = 47.0 + north / kMetresPerDegree;
    // A degree of longitude shrinks by cos 47 degrees to about 75700 m, so east metres are divided
    // by that.
    lon = 11.0 + east / (kMetresPerDegree * std::cos(47.0 * kPi / 180.0));
    AddFlightData(lat, lon, alt, i);
  }
}

// Terrameter cases first, then Soarscope and Geoshift, in that order; each further list is copied
// onto the end of the result.
std::vector<ExportCase> AnalysisCases() {
  std::vector<ExportCase> cases = TerrameterCases();
  for (std::vector<ExportCase> more : {SoarscopeCases(), GeoshiftCases()})
    cases.insert(cases.end(), more.begin(), more.end());
  return cases;
}

}  // namespace tv::test
