// The process-wide state of Geoshift: the datum table and the selected datum.
#ifndef GEOSHIFT_DATUM_STATE_H
#define GEOSHIFT_DATUM_STATE_H

#include <cstdint>

#include "datum_table.h"

namespace geoshift {

// Line of WGS 84 in the built-in table; selected at load and whenever an
// index or a name is not in the table.
constexpr int32_t kWgs84Index = 121;

// A copy of the selected record: its index, its shift and its names (which
// point into the table, which lives as long as the library).
struct SelectedDatum {
  int32_t index;
  const char* name;
  const char* ellipsoid;
  DatumShift shift;
};

class DatumState {
 public:
  // Loads `text` and selects "WGS 84" by name.
  explicit DatumState(const char* text);

  const DatumTable& table() const { return table_; }
  const SelectedDatum& selected() const { return selected_; }
  // Selects record `index`, or WGS 84 when out of range; returns the index now selected.
  int32_t Select(int32_t index);
  // Selects the first record named exactly `name`, or WGS 84; returns the index now selected.
  int32_t SelectByName(const char* name);

 private:
  DatumTable table_;
  SelectedDatum selected_;
};

// The one state of the process, built from the built-in table on first use
// (which the library makes happen while it is loaded).
DatumState& State();

}  // namespace geoshift

#endif
