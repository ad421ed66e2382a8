// The exported functions: thin wrappers over the process-wide state and the
// Molodensky shift. None of them throws.
#include "geoshift/geoshift.h"

#include "datum_state.h"
#include "molodensky.h"

namespace {

// Longest name handed out, in characters.
constexpr uint32_t kMaxNameChars = 127;

int32_t Convert(const geoshift::DatumShift& shift, double latitude, double longitude, double height,
                double* outLatitude, double* outLongitude, double* outHeight) {
  if (outLatitude == nullptr || outLongitude == nullptr || outHeight == nullptr) return 0;
  const geoshift::GeoPosition out = geoshift::Molodensky(shift, {latitude, longitude, height});
  *outLatitude = out.latitude;
  *outLongitude = out.longitude;
  *outHeight = out.height;
  return 1;
}

void HandOut(const char* text, OleStr* out) {
  if (out != nullptr) *out = OleStrFromAnsi(text, kMaxNameChars);
}

const geoshift::DatumShift& Selected() { return geoshift::State().selected().shift; }

}  // namespace

extern "C" {

int32_t GetWGS84Number_TVSH(void) { return geoshift::kWgs84Index; }
int32_t GetDatumCount_TVSH(void) { return geoshift::State().table().Count(); }
int32_t SelectDatum_TVSH(int32_t index) { return geoshift::State().Select(index); }
int32_t SelectDatumByName_TVSH(const char* name) { return geoshift::State().SelectByName(name); }
int32_t GetSelectedDatumNumber_TVSH(void) { return geoshift::State().selected().index; }
void GetDatumName_TVSH(OleStr* out) { HandOut(geoshift::State().selected().name, out); }
void GetDatumDesc_TVSH(OleStr* out) { HandOut(geoshift::State().selected().ellipsoid, out); }
double DeltaA_TVSH(void) { return Selected().dA; }
double DeltaF_TVSH(void) { return Selected().dF; }
double DeltaX_TVSH(void) { return Selected().dX; }
double DeltaY_TVSH(void) { return Selected().dY; }
double DeltaZ_TVSH(void) { return Selected().dZ; }

int32_t ConvertDatum_toLocal_TVSH(double latitude, double longitude, double height, double* outLatitude,
                                  double* outLongitude, double* outHeight) {
  return Convert(Selected(), latitude, longitude, height, outLatitude, outLongitude, outHeight);
}

int32_t ConvertDatum_toWGS84_TVSH(double latitude, double longitude, double height, double* outLatitude,
                                  double* outLongitude, double* outHeight) {
  return Convert(geoshift::Negated(Selected()), latitude, longitude, height, outLatitude, outLongitude,
                 outHeight);
}

int32_t ConvertDatum_toLocal_by_param_TVSH(double dA, double dF, double dX, double dY, double dZ,
                                           double latitude, double longitude, double height,
                                           double* outLatitude, double* outLongitude, double* outHeight) {
  return Convert({dA, dF, dX, dY, dZ}, latitude, longitude, height, outLatitude, outLongitude, outHeight);
}

int32_t ConvertDatum_toWGS84_by_param_TVSH(double dA, double dF, double dX, double dY, double dZ,
                                           double latitude, double longitude, double height,
                                           double* outLatitude, double* outLongitude, double* outHeight) {
  return Convert({-dA, -dF, -dX, -dY, -dZ}, latitude, longitude, height, outLatitude, outLongitude,
                 outHeight);
}

}  // extern "C"
