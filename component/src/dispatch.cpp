// Look-up of dispatch members by name and DISPID, and the checking and
// conversion of the arguments a host passes to a method.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "component/component.h"
#include "last_error.h"
#include "tv/export_guard.h"

namespace tv::component {
namespace {

// Case folding covers ASCII letters only, and the names must end together: "Value" matches
// "VALUE", but "Val" does not match "Value".
bool SameName(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    const char ca = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a - 'A' + 'a') : *a;
    const char cb = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b - 'A' + 'a') : *b;
    if (ca != cb) return false;
  }
  return *a == *b;
}

// Builds the type's name for error messages from the type without its by-reference flag, appends
// that flag in words, and shows any other type by its number.
std::string TypeText(uint16_t vt) {
  std::string name;
  switch (vt & ~TV_VT_BYREF) {
    case TV_VT_EMPTY:
      name = "nothing";
      break;
    case TV_VT_I2:
      name = "short";
      break;
    case TV_VT_I4:
      name = "long";
      break;
    case TV_VT_R8:
      name = "double";
      break;
    case TV_VT_BSTR:
      name = "BSTR";
      break;
    case TV_VT_BOOL:
      name = "BOOL";
      break;
    default:
      name = "type " + std::to_string(vt & ~TV_VT_BYREF);
      break;
  }
  if (vt & TV_VT_BYREF) name += " by reference";
  return name;
}

// The value a by-reference argument points at, as a by-value variant;
// false when the pointer is null or the type is not an Automation type.
bool Dereference(const TvVariant& in, TvVariant& out) {
  // The result has the pointed-at type, and out.vt is set even when the function fails.
  out.vt = static_cast<uint16_t>(in.vt & ~TV_VT_BYREF);
  switch (out.vt) {
    case TV_VT_I2:
      // Each case returns false on a null pointer; otherwise the comma expression stores the value
      // and yields true.
      return in.piVal && (out.iVal = *in.piVal, true);
    case TV_VT_I4:
      return in.plVal && (out.lVal = *in.plVal, true);
    case TV_VT_R8:
      return in.pdblVal && (out.dblVal = *in.pdblVal, true);
    case TV_VT_BOOL:
      return in.pboolVal && (out.boolVal = *in.pboolVal, true);
    case TV_VT_BSTR:
      return in.pbstrVal && (out.bstrVal = *in.pbstrVal, true);
    default:
      return false;
  }
}

// A number argument as a double; false for anything that is not a number.
bool NumberOf(const TvVariant& v, double& x) {
  switch (v.vt) {
    case TV_VT_I2:
      x = v.iVal;
      return true;
    case TV_VT_I4:
      x = v.lVal;
      return true;
    case TV_VT_R8:
      x = v.dblVal;
      return true;
    case TV_VT_BOOL:
      // Any nonzero BOOL counts as -1 and FALSE as 0; a string is never read as a number.
      x = v.boolVal ? -1 : 0;
      return true;
    default:
      return false;
  }
}

// Converts a by-value argument to the parameter type `target`.
TvResult Convert(uint16_t target, const TvVariant& in, TvVariant& out) {
  // A string parameter accepts only a string argument; no number is turned into text.
  if (target == TV_VT_BSTR) {
    if (in.vt != TV_VT_BSTR) return TV_DISP_E_TYPEMISMATCH;
    out = in;
    return TV_S_OK;
  }
  double x = 0;
  if (!NumberOf(in, x)) return TV_DISP_E_TYPEMISMATCH;
  out.vt = target;
  switch (target) {
    case TV_VT_R8:
      out.dblVal = x;
      return TV_S_OK;
    case TV_VT_BOOL:
      // Any nonzero number is true, so 0.5 gives TV_VARIANT_TRUE.
      out.boolVal = x != 0 ? TV_VARIANT_TRUE : TV_VARIANT_FALSE;
      return TV_S_OK;
    case TV_VT_I2:
    case TV_VT_I4: {
      // For example, 2.5 gives 2, 3.5 gives 4 and -1.5 gives -2.
      const double r = std::nearbyint(x);  // to nearest, halves to even
      // For a short the range is -32768 to 32767: 32767.4 rounds to 32767 and passes, 32767.5
      // rounds to 32768 and overflows.
      const double lo = target == TV_VT_I2 ? std::numeric_limits<int16_t>::min()
                                           : std::numeric_limits<int32_t>::min();
      const double hi = target == TV_VT_I2 ? std::numeric_limits<int16_t>::max()
                                           : std::numeric_limits<int32_t>::max();
      // Infinities also fail here, because they fall outside both bounds.
      if (!(r >= lo && r <= hi)) return TV_DISP_E_OVERFLOW;  // NaN included
      if (target == TV_VT_I2) {
        out.iVal = static_cast<int16_t>(r);
      } else {
        out.lVal = static_cast<int32_t>(r);
      }
      return TV_S_OK;
    }
    default:
      return TV_DISP_E_TYPEMISMATCH;
  }
}

TvResult PrepareOne(const TvMethodInfo& m, int32_t i, const TvVariant& arg, TvVariant& out) {
  const uint16_t target = m.paramTypes[i];
  // A by-reference parameter demands exactly the same type and a non-null pointer, and the
  // argument is passed on as it is, pointer included.
  if (target & TV_VT_BYREF) {
    // probe serves only to test the pointer and is then discarded.
    TvVariant probe;
    if (arg.vt == target && Dereference(arg, probe)) {
      out = arg;
      return TV_S_OK;
    }
    return TV_DISP_E_TYPEMISMATCH;
  }
  TvVariant value = arg;
  // A by-reference argument to a by-value parameter is dereferenced first and then converted, so a
  // pointer to a short can fill a double parameter.
  if ((arg.vt & TV_VT_BYREF) && !Dereference(arg, value)) return TV_DISP_E_TYPEMISMATCH;
  return Convert(target, value, out);
}

std::string ArgumentText(const TvMethodInfo& m, int32_t i) {
  // Arguments are numbered from 1 in messages, with the parameter's name added when the table has
  // one.
  std::string text = std::string(m.name) + ": argument " + std::to_string(i + 1);
  if (m.paramNames && m.paramNames[i]) text += std::string(" (") + m.paramNames[i] + ")";
  return text;
}

}  // namespace
}  // namespace tv::component

using tv::Guarded;
using tv::component::Fail;

extern "C" TvResult DispatchFindName(const TvInterfaceInfo* iface, const char* name,
                                     int32_t* dispid) {
  return Guarded(TV_E_OUTOFMEMORY, [&] {
    if (!iface || !name || !dispid) return Fail(TV_E_POINTER, "DispatchFindName: null pointer");
    for (int32_t i = 0; i < iface->methodCount; ++i) {
      // The first member in table order whose name matches, ignoring case, gives the DISPID.
      if (tv::component::SameName(iface->methods[i].name, name)) {
        *dispid = iface->methods[i].dispid;
        return TV_S_OK;
      }
    }
    return Fail(TV_DISP_E_UNKNOWNNAME, std::string(iface->name ? iface->name : "interface") +
                                           " has no member \"" + name + "\"");
  });
}

extern "C" const TvMethodInfo* DispatchFindMethod(const TvInterfaceInfo* iface, int32_t dispid) {
  // No error text is recorded here: null just means no method has the DISPID.
  if (!iface) return nullptr;
  for (int32_t i = 0; i < iface->methodCount; ++i) {
    if (iface->methods[i].dispid == dispid) return &iface->methods[i];
  }
  return nullptr;
}

extern "C" TvResult DispatchPrepareArguments(const TvMethodInfo* m, const TvVariant* args,
                                             int32_t argCount, TvVariant* out, int32_t* argErr) {
  return Guarded(TV_E_OUTOFMEMORY, [&] {
    if (!m) return Fail(TV_E_POINTER, "DispatchPrepareArguments: null method");
    // The count is checked before args is read, so a method without parameters accepts a null
    // array.
    if (argCount != m->paramCount) {
      return Fail(TV_DISP_E_BADPARAMCOUNT, std::string(m->name) + " takes " +
                                               std::to_string(m->paramCount) + " argument(s), " +
                                               std::to_string(argCount) + " given");
    }
    if (argCount > 0 && (!args || !out)) return Fail(TV_E_POINTER, "null argument array");
    // Work stops at the first failing argument, and argErr gets its index counted from 0; the
    // entries of out before it have already been written.
    for (int32_t i = 0; i < argCount; ++i) {
      const TvResult r = tv::component::PrepareOne(*m, i, args[i], out[i]);
      if (r == TV_S_OK) continue;
      if (argErr) *argErr = i;
      const std::string what = tv::component::ArgumentText(*m, i);
      if (r == TV_DISP_E_OVERFLOW) {
        return Fail(
            r, what + " is out of the range of a " + tv::component::TypeText(m->paramTypes[i]));
      }
      // A by-reference argument is reported as a null pointer when its type matched exactly or its
      // pointer field reads null.
      if (args[i].vt & TV_VT_BYREF && (args[i].vt == m->paramTypes[i] || !args[i].plVal)) {
        return Fail(r, what + " is a null pointer");
      }
      // Any other failure is a type mismatch, and the message names both the expected type and the
      // given one.
      return Fail(r, what + " must be a " + tv::component::TypeText(m->paramTypes[i]) + ", not a " +
                         tv::component::TypeText(args[i].vt));
    }
    return TV_S_OK;
  });
}
