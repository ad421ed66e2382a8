// IgcReader: parses one IGC file fix by fix. A new reader serves each import
// and is destroyed before the import returns. The reader itself only counts
// the fixes; a derived reader takes them (ReserveFixes, AddFix).
#ifndef TRACKVAULT_IGC_IGC_READER_H
#define TRACKVAULT_IGC_IGC_READER_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "igc/igc_record.h"

class IFTxtFile;

namespace tv::igc {

// One fix of the file, before the store's timezone correction.
struct IgcFix {
  double latitude;   // degrees, north positive
  double longitude;  // degrees, east positive
  double altitude;   // metres
  uint32_t time;     // Garmin UTC seconds
  int16_t segment;   // counted from 1
};

class IgcReader {
 public:
  IgcReader() = default;
  virtual ~IgcReader() = default;

  // Reads the fixes of the file at path. False when the file cannot be opened,
  // holds no line feed or room for its fixes cannot be had; true otherwise,
  // also with no fix.
  bool Load(const char* path);
  // Parses one line (without its line end) and returns its LineKind. A date
  // line sets the day of the following fixes afresh; a fix whose time of day
  // is more than kRollOverGap before the previous fix's since that date line
  // is on the next day.
  int32_t ParseLine(std::string_view line);
  // Fixes read by the last Load.
  int32_t GetFixCount() const { return fixCount_; }

 protected:
  // Makes room for up to `capacity` fixes, a bound no file of that size can
  // exceed; false when there is none. The reader needs no room.
  virtual bool ReserveFixes(size_t /*capacity*/) { return true; }
  // Takes the next fix of the file (at most `capacity` of them arrive).
  virtual void AddFix(const IgcFix& /*fix*/) {}

 private:
  void Clear();
  void ReadLines(::IFTxtFile& file);

  int32_t fixCount_ = 0;
  FixClock clock_;         // Garmin UTC seconds; a day start of 0 before a date line
  BRecord last_{};         // the fix parsed last
  uint32_t lastTime_ = 0;  // its Garmin UTC time
};

}  // namespace tv::igc

#endif
