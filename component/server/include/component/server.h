// The server side of the component layer, compiled into each control library
// (static library tvcomponent_server): the object base class that carries
// the binary interface of TvControl, dispatch interfaces bound to member
// functions, event firing, the module with its class factories and the
// entry points' work, and the painting of a control's face.
#ifndef COMPONENT_SERVER_H
#define COMPONENT_SERVER_H

#include <cairo.h>

#include <array>
#include <cstdint>
#include <exception>
#include <new>
#include <thread>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "component/component.h"
#include "tv/export_guard.h"

namespace tv::component {

// ---- Automation types of member function signatures --------------------------
// The Automation boolean as a distinct type, so a method's signature says
// whether it answers BOOL or a 16-bit integer.
enum class VariantBool : int16_t { False = TV_VARIANT_FALSE, True = TV_VARIANT_TRUE };
constexpr VariantBool ToVariantBool(bool value) {
  return value ? VariantBool::True : VariantBool::False;
}

template <class T>
struct VarType;
template <>
struct VarType<int16_t> {
  static constexpr uint16_t kType = TV_VT_I2;
  static int16_t Get(const TvVariant& v) { return v.iVal; }
  static void Set(TvVariant& v, int16_t x) {
    v.vt = kType;
    v.iVal = x;
  }
  static int16_t* Ref(const TvVariant& v) { return v.piVal; }
};
template <>
struct VarType<int32_t> {
  static constexpr uint16_t kType = TV_VT_I4;
  static int32_t Get(const TvVariant& v) { return v.lVal; }
  static void Set(TvVariant& v, int32_t x) {
    v.vt = kType;
    v.lVal = x;
  }
  static int32_t* Ref(const TvVariant& v) { return v.plVal; }
};
template <>
struct VarType<double> {
  static constexpr uint16_t kType = TV_VT_R8;
  static double Get(const TvVariant& v) { return v.dblVal; }
  static void Set(TvVariant& v, double x) {
    v.vt = kType;
    v.dblVal = x;
  }
  static double* Ref(const TvVariant& v) { return v.pdblVal; }
};
template <>
struct VarType<VariantBool> {
  static constexpr uint16_t kType = TV_VT_BOOL;
  static VariantBool Get(const TvVariant& v) {
    return v.boolVal ? VariantBool::True : VariantBool::False;
  }
  static void Set(TvVariant& v, VariantBool x) {
    v.vt = kType;
    v.boolVal = static_cast<int16_t>(x);
  }
};
template <>
struct VarType<OleStr> {
  static constexpr uint16_t kType = TV_VT_BSTR;
  static OleStr Get(const TvVariant& v) { return v.bstrVal; }
  static void Set(TvVariant& v, OleStr x) {
    v.vt = kType;
    v.bstrVal = x;
  }
  static OleStr* Ref(const TvVariant& v) { return v.pbstrVal; }
};
// A pointer parameter is passed by reference.
template <class T>
struct VarType<T*> {
  static constexpr uint16_t kType = VarType<T>::kType | TV_VT_BYREF;
  static T* Get(const TvVariant& v) { return VarType<T>::Ref(v); }
};

template <class R>
constexpr uint16_t ResultType() {
  if constexpr (std::is_void_v<R>) {
    return TV_VT_EMPTY;
  } else {
    return VarType<R>::kType;
  }
}

class Object;

// One method or event of an interface. A method calls its member function
// through thunk with arguments already checked by DispatchPrepareArguments;
// an event has no thunk.
struct Member {
  const char* name;
  int32_t dispid;
  uint16_t result;
  std::vector<uint16_t> params;
  std::vector<const char*> paramNames;
  void (*thunk)(Object& self, const TvVariant* args, TvVariant* result);
};

template <class M>
struct MemberTraits;
template <class C, class R, class... A>
struct MemberTraits<R (C::*)(A...)> {
  using Class = C;
  using Result = R;
  using Args = std::tuple<A...>;
};

template <auto M, class C, class R, class... A, std::size_t... I>
void CallMember(Object& self, const TvVariant* args, TvVariant* result, std::index_sequence<I...>) {
  C& object = static_cast<C&>(self);
  if constexpr (std::is_void_v<R>) {
    (object.*M)(VarType<A>::Get(args[I])...);
  } else {
    VarType<R>::Set(*result, (object.*M)(VarType<A>::Get(args[I])...));
  }
}

template <auto M, class C, class R, class... A>
Member BindMember(const char* name, int32_t dispid, std::vector<const char*> names,
                  std::tuple<A...>*) {
  auto thunk = [](Object& self, const TvVariant* args, TvVariant* result) {
    CallMember<M, C, R, A...>(self, args, result, std::index_sequence_for<A...>{});
  };
  return Member{name, dispid, ResultType<R>(), {VarType<A>::kType...}, std::move(names), thunk};
}

// A method of a dispatch interface: the member function M of a class derived
// from Object, whose parameter and result types are Automation types
// (int16_t, int32_t, double, VariantBool, OleStr, or pointers to them for
// by-reference parameters; an OleStr result is handed to the caller).
template <auto M>
Member Method(const char* name, int32_t dispid, std::vector<const char*> paramNames = {}) {
  using T = MemberTraits<decltype(M)>;
  return BindMember<M, typename T::Class, typename T::Result>(
      name, dispid, std::move(paramNames), static_cast<typename T::Args*>(nullptr));
}

// An event of a source interface with parameters of the Automation types
// A... (passed by value).
template <class... A>
Member Event(const char* name, int32_t dispid, std::vector<const char*> paramNames = {}) {
  return Member{name, dispid, TV_VT_EMPTY, {VarType<A>::kType...}, std::move(paramNames), nullptr};
}

// A dispatch or event interface: its members in DISPID order and the C type
// information that describes them.
class Interface {
 public:
  Interface(const char* name, const char* helpString, const TvGuid& iid,
            std::vector<Member> members);
  Interface(const Interface&) = delete;
  Interface& operator=(const Interface&) = delete;
  const TvInterfaceInfo& info() const { return info_; }
  const Member* Find(int32_t dispid) const;
  const TvMethodInfo* FindInfo(int32_t dispid) const;

 private:
  std::vector<Member> members_;
  std::vector<TvMethodInfo> methods_;
  TvInterfaceInfo info_;
};

class Module;

// Base of every object the layer hands out: controls and property pages.
// Reference counted through its TvControl handle; apartment-threaded (it
// answers on the thread that created it). A C++ host may also create and
// call a derived class directly.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // The class this object is an instance of.
  virtual const TvClassInfo& ClassInfo() const = 0;
  // The dispatch interface with its member functions; null when it has none.
  virtual const Interface* Dispatch() const { return nullptr; }
  // The source interface whose events Fire sends; null when it has none.
  virtual const Interface* Events() const { return nullptr; }
  // Paints the object into its area of the context; nothing by default.
  virtual void Draw(cairo_t* cr, int32_t x, int32_t y, int32_t width, int32_t height);

  // The binary interface of this object. Handing it out gives no reference:
  // a factory's new object starts with one.
  TvControl* Handle() { return &handle_.base; }
  uint32_t AddRef() { return ++references_; }
  uint32_t Release();
  TvResult Invoke(int32_t dispid, const TvVariant* args, int32_t argCount, TvVariant* result,
                  int32_t* argErr);
  TvResult Advise(TvEventSink sink, void* user, uint32_t* cookie);
  TvResult Unadvise(uint32_t cookie);

  static Object* FromHandle(TvControl* handle);

 protected:
  // Sends an event of Events() to every connected sink, synchronously.
  template <class... A>
  void Fire(int32_t dispid, A... values) {
    TvVariant args[sizeof...(A) > 0 ? sizeof...(A) : 1];
    std::size_t i = 0;
    ((VariantInit(&args[i]), VarType<A>::Set(args[i], values), ++i), ...);
    FireVariants(dispid, args, static_cast<int32_t>(sizeof...(A)));
  }

 private:
  friend class Module;
  struct HandleBlock {
    TvControl base;  // first member: a TvControl* is a HandleBlock*
    Object* self;
  };
  struct Sink {
    uint32_t cookie;
    TvEventSink sink;
    void* user;
  };
  void FireVariants(int32_t dispid, const TvVariant* args, int32_t argCount);

  HandleBlock handle_;
  uint32_t references_ = 0;
  std::vector<Sink> sinks_;
  uint32_t nextCookie_ = 1;
  std::thread::id owner_;
  Module* module_ = nullptr;
};

// The classes of one server library, their factories, and the work of its
// four entry points. One static Module per library.
class Module {
 public:
  struct Class {
    const TvClassInfo* info;
    Object* (*create)();  // a new object; may throw std::bad_alloc
  };
  Module(const TvTypeLibInfo& typeLib, std::vector<Class> classes);
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  TvResult GetClassObject(const TvGuid* clsid, const TvGuid* iid, void** factory);
  TvResult CanUnloadNow() const { return alive_ == 0 ? TV_S_OK : TV_S_FALSE; }
  TvResult RegisterServer() const;
  TvResult UnregisterServer() const;
  // Objects, factories and locks that keep the library loaded.
  int32_t alive() const { return alive_; }

 private:
  struct Factory {
    TvClassFactory base;  // first member: a TvClassFactory* is a Factory*
    Module* module;
    const Class* cls;
  };
  static const TvClassFactoryVtbl kFactoryVtbl;
  static uint32_t FactoryAddRef(TvClassFactory* self);
  static uint32_t FactoryRelease(TvClassFactory* self);
  static TvResult FactoryCreate(TvClassFactory* self, TvControl** object);
  static TvResult FactoryLock(TvClassFactory* self, int32_t lock);
  friend class Object;

  const TvTypeLibInfo& typeLib_;
  std::vector<Class> classes_;
  std::vector<Factory> factories_;
  std::vector<const TvClassInfo*> infos_;
  TvServerRegistration registration_;
  int32_t alive_ = 0;
};

// A bitmap resource of a control: width x height pixels, premultiplied
// ARGB words in rows from the top (cairo's ARGB32 layout).
struct Bitmap {
  int32_t width;
  int32_t height;
  const uint32_t* pixels;
};

// Copies the bitmap unscaled, pixel for pixel, to (x, y) of the context.
void PaintBitmap(cairo_t* cr, const Bitmap& bitmap, int32_t x, int32_t y);

// A control's face: kFaceSize x kFaceSize pixels.
constexpr int32_t kFaceSize = 31;
using FacePixels = std::array<uint32_t, kFaceSize * kFaceSize>;

// The pixels of a face drawn as rows of characters, one a pixel, each given
// its opaque ARGB colour by colour(character).
template <class Colour>
constexpr FacePixels FaceFromRows(const char* const (&rows)[kFaceSize], Colour colour) {
  FacePixels pixels{};
  for (int32_t y = 0; y < kFaceSize; ++y) {
    for (int32_t x = 0; x < kFaceSize; ++x) pixels[y * kFaceSize + x] = colour(rows[y][x]);
  }
  return pixels;
}

// Writes a property page's placeholder text near the page's top left corner
// (x, y), in the context's font at 12 user units.
void DrawPagePlaceholder(cairo_t* cr, int32_t x, int32_t y, const char* text);

// ---- The property page of a control ------------------------------------------

// The registration data of a control's property page: apartment-threaded,
// its tab captioned "General" (string resource 200); typeName is string
// resource 2.
TvClassInfo PropertyPageInfo(const char* className, const TvGuid& clsid, const char* progId,
                             const char* typeName);

// A control's property page: it shows `placeholder` and edits nothing. A
// control derives its page class from it with the page's class data.
class PropertyPage : public Object {
 public:
  PropertyPage(const TvClassInfo& info, const char* placeholder);
  const TvClassInfo& ClassInfo() const override { return info_; }
  // The placeholder text near the top left corner of the page's area.
  void Draw(cairo_t* cr, int32_t x, int32_t y, int32_t width, int32_t height) override;
  const char* placeholder() const { return placeholder_; }

 private:
  const TvClassInfo& info_;
  const char* placeholder_;
};

}  // namespace tv::component

#endif
