// Calls of a control's methods by name, as a script host makes them, with
// the failure of the call itself (not the method's result) as a one-line
// reason.
#ifndef TAVREL_CONTROL_CALL_H
#define TAVREL_CONTROL_CALL_H

#include <cstdint>
#include <initializer_list>
#include <string>

#include "component/host.h"

namespace tavrel {

// Calls method `name` with `args` (first parameter first) and leaves its
// result in *result (may be null); false with the reason in *error when the
// call fails.
bool CallMethod(TvControl* control, const char* name, std::initializer_list<TvVariant> args,
                tv::component::Variant* result, std::string* error);
// A method without parameters that answers a number; *ok says whether the
// call succeeded.
int32_t CallLong(TvControl* control, const char* name, std::string* error, bool* ok);

// An owned string of UTF-8 text for a control's string parameter (bytes
// that are not UTF-8 as U+FFFD); the caller frees it with OleStrFree. Null
// when it cannot be made.
OleStr OleStrFromUtf8(const std::string& utf8);

// A point of a device control's track, as its getTrackData answers it.
struct ControlPoint {
  double lat = 0, lon = 0, alt = 0;  // degrees, degrees, metres
  int32_t unixUtc = 0;               // seconds
};
// getTrackData(index, &lat, &lon, &alt, &time) of a device control.
bool ControlPointAt(TvControl* control, int32_t index, ControlPoint* point, std::string* error);
// Replaces the store's tracks and waypoints with the device control's track:
// its getTrackCount points with UTC times, named `device` and the UTC date of
// its first point ("SkyTraq 2026-07-14"); *count gets their number. False
// with the reason in *error: `empty` when there is no point, or that the
// store cannot hold them (`unit` names them: "points", "fixes").
bool StoreControlTrack(TvControl* control, const char* device, const char* empty, const char* unit,
                       int32_t* count, std::string* error);

}  // namespace tavrel

#endif
