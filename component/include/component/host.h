// C++ conveniences for a host of controls, over the C interface of the
// component layer: owning handles of objects and variants, and calls by
// method name as a script host makes them.
#ifndef COMPONENT_HOST_H
#define COMPONENT_HOST_H

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "component/component.h"

namespace tv::component {

// A variant that frees what it owns.
class Variant {
 public:
  Variant() { VariantInit(&v_); }
  explicit Variant(int16_t x) : Variant(Kind{TV_VT_I2}) { v_.iVal = x; }
  explicit Variant(int32_t x) : Variant(Kind{TV_VT_I4}) { v_.lVal = x; }
  explicit Variant(double x) : Variant(Kind{TV_VT_R8}) { v_.dblVal = x; }
  explicit Variant(bool x) : Variant(Kind{TV_VT_BOOL}) {
    v_.boolVal = x ? TV_VARIANT_TRUE : TV_VARIANT_FALSE;
  }
  // A string of text in the ANSI code page.
  explicit Variant(const std::string& text) : Variant(Kind{TV_VT_BSTR}) {
    v_.bstrVal = OleStrFromAnsi(text.c_str(), static_cast<uint32_t>(text.size()));
  }
  // By-reference variants point at the caller's storage.
  explicit Variant(int16_t* p) : Variant(Kind{TV_VT_I2 | TV_VT_BYREF}) { v_.piVal = p; }
  explicit Variant(int32_t* p) : Variant(Kind{TV_VT_I4 | TV_VT_BYREF}) { v_.plVal = p; }
  explicit Variant(double* p) : Variant(Kind{TV_VT_R8 | TV_VT_BYREF}) { v_.pdblVal = p; }
  explicit Variant(OleStr* p) : Variant(Kind{TV_VT_BSTR | TV_VT_BYREF}) { v_.pbstrVal = p; }
  ~Variant() { VariantClear(&v_); }
  Variant(const Variant& o) : Variant() { VariantCopy(&v_, &o.v_); }
  Variant& operator=(const Variant& o) {
    VariantCopy(&v_, &o.v_);
    return *this;
  }

  TvVariant* get() { return &v_; }
  const TvVariant& value() const { return v_; }
  uint16_t type() const { return v_.vt; }
  // The value read as a number of its type (0 for other types).
  int32_t AsLong() const;
  double AsDouble() const;
  bool AsBool() const { return v_.vt == TV_VT_BOOL && v_.boolVal != 0; }
  // The string as UTF-8 ("" for other types).
  std::string AsText() const;

 private:
  struct Kind {
    int vt;
  };
  explicit Variant(Kind kind) : Variant() { v_.vt = static_cast<uint16_t>(kind.vt); }
  TvVariant v_;
};

// UTF-8 text of an owned string (up to 4096 bytes).
std::string Utf8Of(OleStr s);

// An owned reference to an object of the layer.
class ControlRef {
 public:
  ControlRef() = default;
  explicit ControlRef(TvControl* adopted) : p_(adopted) {}
  ~ControlRef() { ControlRelease(p_); }
  ControlRef(ControlRef&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ControlRef& operator=(ControlRef&& o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ControlRef(const ControlRef&) = delete;
  ControlRef& operator=(const ControlRef&) = delete;

  TvControl* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

  // Calls a method by name with the given arguments (first parameter first)
  // and stores its result in *result (may be null).
  TvResult Call(const char* name, std::initializer_list<TvVariant> args,
                Variant* result = nullptr) const;

 private:
  TvControl* p_ = nullptr;
};

// Calls method `name` of `control` with `count` arguments (first parameter
// first), as a script host calls it by name, and stores its result in
// *result (may be null).
TvResult CallByName(TvControl* control, const char* name, const TvVariant* args, int32_t count,
                    Variant* result = nullptr);

// Creates an object by ProgID; the result code is stored in *code (may be
// null) and the handle is empty on failure.
ControlRef Create(const char* progId, TvResult* code = nullptr);

// ---- Inline definitions ------------------------------------------------------

inline std::string Utf8Of(OleStr s) {
  if (!s) return "";
  std::string out(OleStrLen(s) * 3 + 1, '\0');
  const int32_t n = OleStrToUtf8(s, out.data(), out.size());
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

inline int32_t Variant::AsLong() const {
  switch (v_.vt) {
    case TV_VT_I2:
      return v_.iVal;
    case TV_VT_I4:
      return v_.lVal;
    case TV_VT_BOOL:
      return v_.boolVal;
    case TV_VT_R8:
      return static_cast<int32_t>(v_.dblVal);
    default:
      return 0;
  }
}

inline double Variant::AsDouble() const {
  return v_.vt == TV_VT_R8 ? v_.dblVal : static_cast<double>(AsLong());
}

inline std::string Variant::AsText() const {
  return v_.vt == TV_VT_BSTR ? Utf8Of(v_.bstrVal) : std::string();
}

inline TvResult CallByName(TvControl* control, const char* name, const TvVariant* args,
                           int32_t count, Variant* result) {
  int32_t dispid = 0;
  const TvResult found = ControlGetIDOfName(control, name, &dispid);
  if (found != TV_S_OK) return found;
  return ControlInvoke(control, dispid, args, count, result ? result->get() : nullptr, nullptr);
}

inline TvResult ControlRef::Call(const char* name, std::initializer_list<TvVariant> args,
                                 Variant* result) const {
  return CallByName(p_, name, args.begin(), static_cast<int32_t>(args.size()), result);
}

inline ControlRef Create(const char* progId, TvResult* code) {
  TvControl* control = nullptr;
  const TvResult r = CreateControl(progId, &control);
  if (code) *code = r;
  return ControlRef(r == TV_S_OK ? control : nullptr);
}

}  // namespace tv::component

#endif
