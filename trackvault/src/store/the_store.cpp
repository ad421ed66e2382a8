// The one store of the process: constructed when the library is loaded (so
// it takes the time zone in force then) and destroyed when it is unloaded.
#include "store/track_store.h"

namespace tv {
namespace {
TrackStore g_store;
}  // namespace

TrackStore& TheStore() {
  return g_store;
}

}  // namespace tv
