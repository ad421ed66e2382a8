#include "datum_state.h"

#include "datum_text.h"

namespace geoshift {
namespace {

// What stays selected if the table could not be loaded: no shift at all.
constexpr SelectedDatum kNoShift = {kWgs84Index, "WGS 84", "WGS 84", {0.0, 0.0, 0.0, 0.0, 0.0}};

// The table is built while the library is loaded, as its host expects.
[[maybe_unused]] const bool kLoadedWithLibrary = (State(), true);

}  // namespace

DatumState::DatumState(const char* text) : selected_(kNoShift) {
  table_.Load(text);
  SelectByName("WGS 84");
}

int32_t DatumState::Select(int32_t index) {
  const DatumRecord* record = table_.At(index);
  if (record == nullptr) {
    index = kWgs84Index;
    record = table_.At(index);
  }
  if (record == nullptr) {
    selected_ = kNoShift;
    return selected_.index;
  }
  selected_ = {index, record->name.c_str(), record->ellipsoid.c_str(), record->shift};
  return index;
}

int32_t DatumState::SelectByName(const char* name) {
  return Select(table_.Find(name));
}

DatumState& State() {
  static DatumState state(kDatumTableText);
  return state;
}

}  // namespace geoshift
