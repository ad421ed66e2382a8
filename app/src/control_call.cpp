/*
 * CallMethod hands the argument list as pointer and count to tv::component::CallByName and turns
 * any result but TV_S_OK into a message carrying ComponentLastError. CallLong builds on it for
 * parameterless numeric methods.
 */
#include "control_call.h"

namespace tavrel {

bool CallMethod(TvControl* c, const char* name, std::initializer_list<TvVariant> args,
                tv::component::Variant* result, std::string* error) {
  const TvResult r =
      tv::component::CallByName(c, name, args.begin(), static_cast<int32_t>(args.size()), result);
  if (r != TV_S_OK) {
    *error = std::string("the control failed ") + name + ": " + ComponentLastError();
    return false;
  }
  return true;
}

int32_t CallLong(TvControl* c, const char* name, std::string* error, bool* ok) {
  tv::component::Variant r;
  *ok = CallMethod(c, name, {}, &r, error);
  return r.AsLong();
}

}  // namespace tavrel
