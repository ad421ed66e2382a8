// Geoshift: a built-in table of 124 geodetic datums, one selected datum, and
// the Molodensky shift of positions between WGS 84 and a local datum.
//
// Positions: latitude and longitude in decimal degrees (north and east
// positive), heights in metres above the ellipsoid. A datum is described by
// its difference from WGS 84: dA in metres (WGS 84 semi-major axis minus the
// datum ellipsoid's), dF as a plain flattening difference (WGS 84 minus the
// datum ellipsoid's), and dX, dY, dZ in metres (shift of the datum's origin
// to WGS 84 along the earth-centred axes).
//
// One process-wide state, built when the library is loaded (WGS 84
// selected); not to be used from two threads at once.
//
// No export lets an exception out: one that cannot finish (memory running
// out) gives 0, 0.0, -1 for an index, or an empty string from a name getter.
#ifndef GEOSHIFT_GEOSHIFT_H
#define GEOSHIFT_GEOSHIFT_H

#include <stdint.h>

#include "tv/platform.h"

#define GEOSHIFT_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

// Index of WGS 84 in the table: always 121.
GEOSHIFT_API int32_t GetWGS84Number_TVSH(void);
// Number of datums in the table (124).
GEOSHIFT_API int32_t GetDatumCount_TVSH(void);
// Selects datum `index` (0 .. count-1); any other index selects WGS 84.
// Returns the index now selected (121 tells that WGS 84 was taken instead).
GEOSHIFT_API int32_t SelectDatum_TVSH(int32_t index);
// Selects the first datum whose name equals `name` exactly (case-sensitive,
// ANSI text); an unknown or null name selects WGS 84. Returns the index now selected.
GEOSHIFT_API int32_t SelectDatumByName_TVSH(const char* name);
// Index of the selected datum.
GEOSHIFT_API int32_t GetSelectedDatumNumber_TVSH(void);
// Writes to *out a new string (caller frees it with OleStrFree) holding the
// selected datum's name, at most 127 characters. Does nothing when out is null.
GEOSHIFT_API void GetDatumName_TVSH(OleStr* out);
// The same for the name of the selected datum's ellipsoid (its description).
GEOSHIFT_API void GetDatumDesc_TVSH(OleStr* out);
// dA of the selected datum, metres.
GEOSHIFT_API double DeltaA_TVSH(void);
// dF of the selected datum, plain flattening difference (no unit).
GEOSHIFT_API double DeltaF_TVSH(void);
// dX, dY, dZ of the selected datum, metres.
GEOSHIFT_API double DeltaX_TVSH(void);
GEOSHIFT_API double DeltaY_TVSH(void);
GEOSHIFT_API double DeltaZ_TVSH(void);

// Converts a WGS 84 position (latitude, longitude degrees; height metres)
// into the selected datum. Returns 1 with all three outputs written, or 0
// (nothing written) when an output pointer is null.
GEOSHIFT_API int32_t ConvertDatum_toLocal_TVSH(double latitude, double longitude, double height,
                                               double* outLatitude, double* outLongitude,
                                               double* outHeight);
// Converts a position in the selected datum (degrees, degrees, metres) into
// WGS 84. Results as ConvertDatum_toLocal_TVSH.
GEOSHIFT_API int32_t ConvertDatum_toWGS84_TVSH(double latitude, double longitude, double height,
                                               double* outLatitude, double* outLongitude,
                                               double* outHeight);
// As ConvertDatum_toLocal_TVSH with the datum given by its values instead of
// the selection: dA metres, dF plain flattening difference (not x 10 000),
// dX, dY, dZ metres.
GEOSHIFT_API int32_t ConvertDatum_toLocal_by_param_TVSH(double dA, double dF, double dX, double dY,
                                                        double dZ, double latitude,
                                                        double longitude, double height,
                                                        double* outLatitude, double* outLongitude,
                                                        double* outHeight);
// As ConvertDatum_toWGS84_TVSH with the datum given by its values (units as above).
GEOSHIFT_API int32_t ConvertDatum_toWGS84_by_param_TVSH(double dA, double dF, double dX, double dY,
                                                        double dZ, double latitude,
                                                        double longitude, double height,
                                                        double* outLatitude, double* outLongitude,
                                                        double* outHeight);

#ifdef __cplusplus
}
#endif

#endif
