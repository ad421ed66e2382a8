// Calls of a control's methods by name, as a script host makes them, with
// the failure of the call itself (not the method's result) as a one-line
// reason.
#ifndef TAVREL_CONTROL_CALL_H
#define TAVREL_CONTROL_CALL_H

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "component/host.h"
#include "host/files/flight_point.h"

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

// The points of a device control's track: getTrackCount of them, each as
// getTrackData answers it (degrees, degrees, metres, Unix UTC seconds), in
// segment 1.
bool ControlPoints(TvControl* control, std::vector<FlightPoint>* points, std::string* error);

// How a device transfer ended, beside the one-line reason of a failure.
struct TransferEnd {
  // The device stopped inside its answer: what came before is kept and the
  // call failed.
  bool cut = false;
  // The host's cancel request (Ctrl-C, a Cancel button) ended the transfer.
  bool interrupted = false;
};

// ClosePort of a device control (its answer says only whether a port was
// open).
void ClosePort(TvControl* control);

}  // namespace tavrel

#endif
