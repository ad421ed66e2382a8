// The datum table: records parsed from the table text, in its order.
#ifndef GEOSHIFT_DATUM_TABLE_H
#define GEOSHIFT_DATUM_TABLE_H

#include <cstdint>
#include <string>
#include <vector>

#include "molodensky.h"

namespace geoshift {

struct DatumRecord {
  std::string name;       // the key for selection by name
  std::string ellipsoid;  // handed out as the datum's description
  DatumShift shift;       // dF already scaled from the text's x 10 000
};

class DatumTable {
 public:
  // Replaces the table with the datums of `text`: lines split at line
  // feeds, fields at commas (name, ellipsoid, dA, dF x 10 000, dX, dY, dZ).
  // A missing field reads as empty text or 0. Returns false, leaving the
  // table empty, only when memory runs out.
  bool Load(const char* text);

  int32_t Count() const { return static_cast<int32_t>(records_.size()); }
  // The record at `index`, or null when the index is out of range.
  const DatumRecord* At(int32_t index) const;
  // Index of the first record whose name equals `name` exactly, else -1.
  int32_t Find(const char* name) const;

 private:
  std::vector<DatumRecord> records_;
};

// Reads a plain decimal number (optional minus, optional point, point as the
// decimal separator whatever the locale); text that is not a number gives 0.
double ParseDecimal(const char* text);

// One line of the table text as a record.
DatumRecord ParseDatumLine(const char* line);

}  // namespace geoshift

#endif
