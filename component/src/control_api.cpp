// The host's calls of an object: each goes through the object's binary
// interface.
#include "last_error.h"
#include "tv/export_guard.h"

namespace tc = tv::component;
using tv::Guarded;

extern "C" uint32_t ControlAddRef(TvControl* c) {
  // A null object gives 0 without any call, as does an exception.
  return Guarded(0u, [&] { return c ? c->vtbl->AddRef(c) : 0u; });
}

extern "C" uint32_t ControlRelease(TvControl* c) {
  return Guarded(0u, [&] { return c ? c->vtbl->Release(c) : 0u; });
}

extern "C" const TvClassInfo* ControlGetClassInfo(TvControl* c) {
  // A null object gives null, as does an exception.
  return Guarded(static_cast<const TvClassInfo*>(nullptr),
                 [&] { return c ? c->vtbl->GetClassInfo(c) : nullptr; });
}

extern "C" TvResult ControlGetIDOfName(TvControl* c, const char* name, int32_t* dispid) {
  return Guarded(TV_E_OUTOFMEMORY, [&] {
    if (!c) return tc::Fail(TV_E_POINTER, "ControlGetIDOfName: null object");
    // The name look-up calls only GetClassInfo on the object and then matches names in the class's
    // dispatch table, ignoring case.
    const TvClassInfo* info = c->vtbl->GetClassInfo(c);
    if (!info || !info->dispatch) {
      return tc::Fail(TV_DISP_E_UNKNOWNNAME, "the object has no dispatch interface");
    }
    // A null name or dispid is reported here as TV_E_POINTER.
    return DispatchFindName(info->dispatch, name, dispid);
  });
}

extern "C" TvResult ControlInvoke(TvControl* c, int32_t dispid, const TvVariant* args,
                                  int32_t argCount, TvVariant* result, int32_t* argErr) {
  return Guarded(TV_E_OUTOFMEMORY, [&] {
    if (!c) return tc::Fail(TV_E_POINTER, "ControlInvoke: null object");
    // Only the null object is checked here; the thread, the argument count and the types are
    // checked by the object's Invoke.
    return c->vtbl->Invoke(c, dispid, args, argCount, result, argErr);
  });
}

extern "C" TvResult ControlAdvise(TvControl* c, TvEventSink sink, void* user, uint32_t* cookie) {
  return Guarded(TV_E_OUTOFMEMORY, [&] {
    if (!c) return tc::Fail(TV_E_POINTER, "ControlAdvise: null object");
    // A null sink or cookie is left to the object's Advise, which reports TV_E_POINTER.
    return c->vtbl->Advise(c, sink, user, cookie);
  });
}

extern "C" TvResult ControlUnadvise(TvControl* c, uint32_t cookie) {
  return Guarded(TV_E_OUTOFMEMORY, [&] {
    if (!c) return tc::Fail(TV_E_POINTER, "ControlUnadvise: null object");
    return c->vtbl->Unadvise(c, cookie);
  });
}

extern "C" TvResult ControlDraw(TvControl* c, struct _cairo* cr, int32_t x, int32_t y,
                                int32_t width, int32_t height) {
  return Guarded(TV_E_OUTOFMEMORY, [&] {
    // Both the object and the cairo context are checked here, so an object's Draw is never given a
    // null context.
    if (!c || !cr) return tc::Fail(TV_E_POINTER, "ControlDraw: null object or context");
    return c->vtbl->Draw(c, cr, x, y, width, height);
  });
}
