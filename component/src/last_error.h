// The one-line description of the last failure of this thread.
#ifndef COMPONENT_LAST_ERROR_H
#define COMPONENT_LAST_ERROR_H

#include <string>

#include "component/component.h"

namespace tv::component {

// Records text as this thread's last failure and returns code, so a failure
// path reads `return Fail(code, "...")`.
TvResult Fail(TvResult code, std::string text);

}  // namespace tv::component

#endif
