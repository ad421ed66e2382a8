// A server library's classes, their factories and the work of its entry
// points.
#include <cstring>
#include <new>

#include "component/server.h"

namespace tv::component {
namespace {

bool SameGuid(const TvGuid& a, const TvGuid& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

// One table serves every factory; each entry recovers its Factory from the TvClassFactory pointer
// it is given.
const TvClassFactoryVtbl Module::kFactoryVtbl = {FactoryAddRef, FactoryRelease, FactoryCreate,
                                                 FactoryLock};

Module::Module(const TvTypeLibInfo& typeLib, std::vector<Class> classes)
    : typeLib_(typeLib), classes_(std::move(classes)) {
  // factories_ and classes_ are not changed after this loop, so the factory pointers handed out by
  // GetClassObject and each Factory's class pointer stay valid while the module lives.
  factories_.reserve(classes_.size());
  for (const Class& c : classes_) {
    factories_.push_back(Factory{{&kFactoryVtbl}, this, &c});
    infos_.push_back(c.info);
  }
  registration_ =
      TvServerRegistration{&typeLib_, static_cast<int32_t>(infos_.size()), infos_.data()};
}

TvResult Module::GetClassObject(const TvGuid* clsid, const TvGuid* iid, void** factory) {
  // The out pointer is cleared first, so every later failure leaves it null.
  if (!factory) return TV_E_POINTER;
  *factory = nullptr;
  if (!clsid || !iid) return TV_E_POINTER;
  for (Factory& f : factories_) {
    // The first factory with a matching CLSID decides; a wrong IID for that class gives
    // TV_E_NOINTERFACE rather than a search of the others.
    if (!SameGuid(f.cls->info->clsid, *clsid)) continue;
    if (!SameGuid(*iid, TV_IID_IClassFactory) && !SameGuid(*iid, TV_IID_IUnknown)) {
      return TV_E_NOINTERFACE;
    }
    // Both accepted IIDs get the same pointer, and the reference is counted in the module's
    // alive_.
    FactoryAddRef(&f.base);
    *factory = &f.base;
    return TV_S_OK;
  }
  return TV_CLASS_E_CLASSNOTAVAILABLE;
}

TvResult Module::RegisterServer() const {
  return ComponentRegisterServer(&registration_, this);
}

TvResult Module::UnregisterServer() const {
  return ComponentUnregisterServer(&registration_);
}

// A factory's references keep the library loaded, as its objects do.
uint32_t Module::FactoryAddRef(TvClassFactory* self) {
  return static_cast<uint32_t>(++reinterpret_cast<Factory*>(self)->module->alive_);
}

uint32_t Module::FactoryRelease(TvClassFactory* self) {
  Module* m = reinterpret_cast<Factory*>(self)->module;
  // The count stops at zero, so an extra release cannot wrap it.
  if (m->alive_ > 0) --m->alive_;
  return static_cast<uint32_t>(m->alive_);
}

TvResult Module::FactoryCreate(TvClassFactory* self, TvControl** object) {
  // An exception from the class's create function becomes TV_E_OUTOFMEMORY.
  return Guarded(TV_E_OUTOFMEMORY, [&] {
    if (!object) return TV_E_POINTER;
    *object = nullptr;
    const Factory* f = reinterpret_cast<Factory*>(self);
    Object* created = f->cls->create();
    if (!created) return TV_E_OUTOFMEMORY;
    // The object's destructor decrements alive_ through module_, which balances the increment on
    // the next line.
    created->module_ = f->module;
    ++f->module->alive_;
    // This is the reference handed to the caller through *object.
    created->AddRef();
    *object = created->Handle();
    return TV_S_OK;
  });
}

// A nonzero lock adds to the same alive_ count as factory and object references; an unlock stops
// at zero.
TvResult Module::FactoryLock(TvClassFactory* self, int32_t lock) {
  Module* m = reinterpret_cast<Factory*>(self)->module;
  if (lock) {
    ++m->alive_;
  } else if (m->alive_ > 0) {
    --m->alive_;
  }
  return TV_S_OK;
}

}  // namespace tv::component
