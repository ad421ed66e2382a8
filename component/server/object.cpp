// The object base: reference counting, invocation by DISPID, event sinks,
// and the binary interface that hosts call.
#include <new>
#include <string>

#include "component/server.h"

namespace tv::component {
namespace {

// Largest number of parameters a method of ours takes; bounds the argument
// copy on the stack.
constexpr int32_t kMaxParams = 16;

// Gives a fallback for error messages when the class info has no name.
const char* ClassName(const Object& o) {
  const char* name = o.ClassInfo().name;
  return name ? name : "object";
}

// Every Vtbl function recovers the Object from the handle and runs inside Guarded, so no exception
// crosses the C interface; AddRef and Release then give 0.
uint32_t VtblAddRef(TvControl* self) {
  return Guarded(0u, [&] { return Object::FromHandle(self)->AddRef(); });
}
uint32_t VtblRelease(TvControl* self) {
  return Guarded(0u, [&] { return Object::FromHandle(self)->Release(); });
}
const TvClassInfo* VtblClassInfo(TvControl* self) {
  return Guarded(static_cast<const TvClassInfo*>(nullptr),
                 [&] { return &Object::FromHandle(self)->ClassInfo(); });
}
TvResult VtblInvoke(TvControl* self, int32_t dispid, const TvVariant* args, int32_t argCount,
                    TvVariant* result, int32_t* argErr) {
  // Exceptions from the method itself are caught inside Object::Invoke; this guard catches only
  // the rest, such as the building of an error message.
  return Guarded(TV_E_OUTOFMEMORY, [&] {
    return Object::FromHandle(self)->Invoke(dispid, args, argCount, result, argErr);
  });
}
TvResult VtblAdvise(TvControl* self, TvEventSink sink, void* user, uint32_t* cookie) {
  return Guarded(TV_E_OUTOFMEMORY,
                 [&] { return Object::FromHandle(self)->Advise(sink, user, cookie); });
}
TvResult VtblUnadvise(TvControl* self, uint32_t cookie) {
  return Guarded(TV_E_OUTOFMEMORY, [&] { return Object::FromHandle(self)->Unadvise(cookie); });
}
TvResult VtblDraw(TvControl* self, struct _cairo* cr, int32_t x, int32_t y, int32_t width,
                  int32_t height) {
  // Draw reports TV_S_OK unless it throws.
  return Guarded(TV_E_OUTOFMEMORY, [&] {
    Object::FromHandle(self)->Draw(cr, x, y, width, height);
    return TV_S_OK;
  });
}

// The single table shared by all objects; its order must match the fields of TvControlVtbl.
const TvControlVtbl kObjectVtbl = {VtblAddRef, VtblRelease,  VtblClassInfo, VtblInvoke,
                                   VtblAdvise, VtblUnadvise, VtblDraw};

TvResult WrongThread(const Object& o) {
  ComponentSetLastError(
      (std::string(ClassName(o)) + " answers only on the thread that created it").c_str());
  return TV_RPC_E_WRONG_THREAD;
}

}  // namespace

// handle_ carries the table and a back-pointer for FromHandle; owner_ is the constructing thread,
// the only one Invoke, Advise and Unadvise answer.
Object::Object() : handle_{{&kObjectVtbl}, this}, owner_(std::this_thread::get_id()) {}

Object::~Object() {
  // module_ is set only by FactoryCreate, so an object made any other way leaves alive_ untouched.
  if (module_) --module_->alive_;
}

Object* Object::FromHandle(TvControl* handle) {
  // The handle must be the one returned by Handle(), which sits at the start of a HandleBlock.
  return reinterpret_cast<HandleBlock*>(handle)->self;
}

uint32_t Object::Release() {
  const uint32_t left = --references_;
  // The object deletes itself at zero; the count returned is the local copy, because the members
  // are gone.
  if (left == 0) delete this;
  return left;
}

void Object::Draw(cairo_t*, int32_t, int32_t, int32_t, int32_t) {}

TvResult Object::Invoke(int32_t dispid, const TvVariant* args, int32_t argCount, TvVariant* result,
                        int32_t* argErr) {
  if (std::this_thread::get_id() != owner_) return WrongThread(*this);
  const Interface* dispatch = Dispatch();
  const Member* member = dispatch ? dispatch->Find(dispid) : nullptr;
  // A member without a thunk is reported the same as an unknown DISPID.
  if (!member || !member->thunk) {
    ComponentSetLastError(
        (std::string(ClassName(*this)) + " has no method of DISPID " + std::to_string(dispid))
            .c_str());
    return TV_DISP_E_MEMBERNOTFOUND;
  }
  // Interface builds one TvMethodInfo for each Member with the same DISPID, so this look-up finds
  // the entry that matches member.
  const TvMethodInfo* info = dispatch->FindInfo(dispid);
  // prepared has room for kMaxParams variants only, so a longer method is refused before any
  // argument is copied.
  if (info->paramCount > kMaxParams) {
    ComponentSetLastError((std::string(member->name) + " has too many parameters").c_str());
    return TV_E_NOTIMPL;
  }
  // A count that differs from the method's is refused before args is read.
  TvVariant prepared[kMaxParams];
  const TvResult checked = DispatchPrepareArguments(info, args, argCount, prepared, argErr);
  if (checked != TV_S_OK) return checked;
  TvVariant discarded;
  // With no result wanted, the thunk writes into a local that is cleared afterwards, so any value
  // it holds is released.
  TvVariant* out = result ? result : &discarded;
  VariantInit(out);
  try {
    // bad_alloc from the thunk becomes TV_E_OUTOFMEMORY; any other exception becomes
    // TV_DISP_E_EXCEPTION, each with the member's name in the message.
    member->thunk(*this, prepared, out);
  } catch (const std::bad_alloc&) {
    ComponentSetLastError((std::string(member->name) + ": out of memory").c_str());
    return TV_E_OUTOFMEMORY;
  } catch (...) {
    ComponentSetLastError((std::string(member->name) + " failed").c_str());
    return TV_DISP_E_EXCEPTION;
  }
  if (!result) VariantClear(&discarded);
  return TV_S_OK;
}

TvResult Object::Advise(TvEventSink sink, void* user, uint32_t* cookie) {
  if (std::this_thread::get_id() != owner_) return WrongThread(*this);
  if (!sink || !cookie) {
    ComponentSetLastError("ControlAdvise: null sink or cookie");
    return TV_E_POINTER;
  }
  // Cookies are handed out in order from nextCookie_; the same sink advised twice gets two cookies
  // and is called twice.
  sinks_.push_back(Sink{nextCookie_, sink, user});
  *cookie = nextCookie_++;
  return TV_S_OK;
}

TvResult Object::Unadvise(uint32_t cookie) {
  if (std::this_thread::get_id() != owner_) return WrongThread(*this);
  // Only the first connection with the cookie is removed; an unknown cookie gives TV_E_INVALIDARG.
  for (auto it = sinks_.begin(); it != sinks_.end(); ++it) {
    if (it->cookie == cookie) {
      sinks_.erase(it);
      return TV_S_OK;
    }
  }
  ComponentSetLastError(("no event connection " + std::to_string(cookie)).c_str());
  return TV_E_INVALIDARG;
}

void Object::FireVariants(int32_t dispid, const TvVariant* args, int32_t argCount) {
  // A sink may connect or disconnect while it runs: call those of the start.
  const std::vector<Sink> sinks = sinks_;
  // Because the loop runs over the copy, a sink disconnected by an earlier sink still receives
  // this event.
  for (const Sink& s : sinks) s.sink(s.user, dispid, args, argCount);
}

}  // namespace tv::component
