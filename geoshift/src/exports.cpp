// The exported functions: thin wrappers over the process-wide state and the
// Molodensky shift, each inside the export guard.
#include <new>

#include "datum_state.h"
#include "geoshift/geoshift.h"
#include "molodensky.h"
#include "tv/export_guard.h"

namespace {

// Longest name handed out, in characters.
constexpr uint32_t kMaxNameChars = 127;

// All three outputs must be given: with any of them null, nothing is written and the call returns
// 0.
int32_t Convert(const geoshift::DatumShift& shift, double latitude, double longitude, double height,
                double* outLatitude, double* outLongitude, double* outHeight) {
  if (outLatitude == nullptr || outLongitude == nullptr || outHeight == nullptr) return 0;
  const geoshift::GeoPosition out = geoshift::Molodensky(shift, {latitude, longitude, height});
  *outLatitude = out.latitude;
  *outLongitude = out.longitude;
  *outHeight = out.height;
  return 1;
}

// Stores in *out (when out is not null) a new string of `text`, or an empty
// one when that cannot be made.
void HandOut(const char* (*text)(), OleStr* out) {
  // The first lambda is the fallback that runs when the second throws, so the caller still gets an
  // empty string rather than an unset *out.
  tv::Guarded(
      [&] {
        if (out != nullptr) *out = OleStrAlloc(nullptr, 0);
      },
      [&] {
        if (out == nullptr) return;
        // Copies at most kMaxNameChars characters of the ANSI name into a new OleStr, which the
        // caller must free.
        const OleStr made = OleStrFromAnsi(text(), kMaxNameChars);
        // A failed allocation is turned into an exception so that the guard takes the empty-string
        // fallback.
        if (made == nullptr) throw std::bad_alloc();
        *out = made;
      });
}

// A reference into the process state; each conversion reads the shift of whichever datum is
// selected at the time of the call.
const geoshift::DatumShift& Selected() {
  return geoshift::State().selected().shift;
}

}  // namespace

using tv::Guarded;

extern "C" {

int32_t GetWGS84Number_TVSH(void) {
  // Gives the constant 121 even when the table failed to load and GetDatumCount_TVSH returns 0.
  return Guarded(-1, [] { return geoshift::kWgs84Index; });
}
int32_t GetDatumCount_TVSH(void) {
  // 0 only when Load ran out of memory; otherwise the number of lines the text held.
  return Guarded(0, [] { return geoshift::State().table().Count(); });
}
int32_t SelectDatum_TVSH(int32_t index) {
  // An out-of-range index such as 500 comes back as 121; if the table is empty, the kNoShift index
  // is returned.
  return Guarded(-1, [&] { return geoshift::State().Select(index); });
}
int32_t SelectDatumByName_TVSH(const char* name) {
  return Guarded(-1, [&] { return geoshift::State().SelectByName(name); });
}
int32_t GetSelectedDatumNumber_TVSH(void) {
  return Guarded(-1, [] { return geoshift::State().selected().index; });
}
void GetDatumName_TVSH(OleStr* out) {
  HandOut([] { return geoshift::State().selected().name; }, out);
}
void GetDatumDesc_TVSH(OleStr* out) {
  HandOut([] { return geoshift::State().selected().ellipsoid; }, out);
}
double DeltaA_TVSH(void) {
  return Guarded(0.0, [] { return Selected().dA; });
}
double DeltaF_TVSH(void) {
  return Guarded(0.0, [] { return Selected().dF; });
}
double DeltaX_TVSH(void) {
  return Guarded(0.0, [] { return Selected().dX; });
}
double DeltaY_TVSH(void) {
  return Guarded(0.0, [] { return Selected().dY; });
}
double DeltaZ_TVSH(void) {
  return Guarded(0.0, [] { return Selected().dZ; });
}

int32_t ConvertDatum_toLocal_TVSH(double latitude, double longitude, double height,
                                  double* outLatitude, double* outLongitude, double* outHeight) {
  return Guarded(0, [&] {
    return Convert(Selected(), latitude, longitude, height, outLatitude, outLongitude, outHeight);
  });
}

int32_t ConvertDatum_toWGS84_TVSH(double latitude, double longitude, double height,
                                  double* outLatitude, double* outLongitude, double* outHeight) {
  return Guarded(0, [&] {
    // The reverse direction uses the same formula with every delta negated, so it only undoes the
    // local shift approximately.
    return Convert(geoshift::Negated(Selected()), latitude, longitude, height, outLatitude,
                   outLongitude, outHeight);
  });
}

int32_t ConvertDatum_toLocal_by_param_TVSH(double dA, double dF, double dX, double dY, double dZ,
                                           double latitude, double longitude, double height,
                                           double* outLatitude, double* outLongitude,
                                           double* outHeight) {
  return Guarded(0, [&] {
    // dF is taken as given, without the text's scale of 10 000, unlike the table values.
    return Convert({dA, dF, dX, dY, dZ}, latitude, longitude, height, outLatitude, outLongitude,
                   outHeight);
  });
}

int32_t ConvertDatum_toWGS84_by_param_TVSH(double dA, double dF, double dX, double dY, double dZ,
                                           double latitude, double longitude, double height,
                                           double* outLatitude, double* outLongitude,
                                           double* outHeight) {
  return Guarded(0, [&] {
    // The same negation as Negated, written out by hand for the parameters passed in.
    return Convert({-dA, -dF, -dX, -dY, -dZ}, latitude, longitude, height, outLatitude,
                   outLongitude, outHeight);
  });
}

}  // extern "C"
