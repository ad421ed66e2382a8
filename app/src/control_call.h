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

}  // namespace tavrel

#endif
