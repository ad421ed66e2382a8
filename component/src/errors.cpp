// Names of the result codes and the last failure of each thread.
#include <string>

#include "last_error.h"
#include "tv/export_guard.h"

namespace tv::component {
namespace {
// One string per thread, so a failure recorded on one thread never overwrites another's;
// ComponentLastError hands out a pointer into it that stays valid until that thread records its
// next failure.
thread_local std::string t_lastError;
}  // namespace

// The text stays until the thread records another failure, so a later successful call does not
// clear it.
TvResult Fail(TvResult code, std::string text) {
  t_lastError = std::move(text);
  return code;
}

}  // namespace tv::component

// Each known code maps to fixed literal text, so the pointer never dangles; any other value, such
// as a code a server library invents, gets "unknown result code".
extern "C" const char* ComponentErrorText(TvResult code) {
  switch (code) {
    case TV_S_OK:
      return "success";
    case TV_S_FALSE:
      return "success (false)";
    case TV_E_NOTIMPL:
      return "not implemented";
    case TV_E_NOINTERFACE:
      return "interface not supported";
    case TV_E_POINTER:
      return "null pointer";
    case TV_E_FAIL:
      return "unspecified failure";
    case TV_E_OUTOFMEMORY:
      return "out of memory";
    case TV_E_INVALIDARG:
      return "invalid argument";
    case TV_DISP_E_MEMBERNOTFOUND:
      return "unknown DISPID";
    case TV_DISP_E_TYPEMISMATCH:
      return "argument of the wrong type";
    case TV_DISP_E_UNKNOWNNAME:
      return "unknown name";
    case TV_DISP_E_EXCEPTION:
      return "the method failed";
    case TV_DISP_E_OVERFLOW:
      return "argument out of range";
    case TV_DISP_E_BADPARAMCOUNT:
      return "wrong number of arguments";
    case TV_RPC_E_WRONG_THREAD:
      return "called from another thread than the object's";
    case TV_CLASS_E_CLASSNOTAVAILABLE:
      return "class not served by this library";
    case TV_REGDB_E_CLASSNOTREG:
      return "class not registered";
    case TV_SELFREG_E_TYPELIB:
      return "type library registration failed";
    case TV_SELFREG_E_CLASS:
      return "class registration failed";
    case TV_CO_E_DLLNOTFOUND:
      return "server library cannot be loaded";
    case TV_CO_E_ERRORINDLL:
      return "server library lacks an entry point";
    default:
      return "unknown result code";
  }
}

extern "C" const char* ComponentLastError(void) {
  return tv::component::t_lastError.c_str();
}

extern "C" void ComponentSetLastError(const char* text) {
  // A null text records the empty string rather than leaving the previous failure in place.
  tv::Guarded([&] { tv::component::t_lastError = text ? text : ""; });
}
