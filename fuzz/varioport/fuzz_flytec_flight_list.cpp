// The flight list over any bytes an instrument sends: every whole 44-byte
// sentence is an entry, whatever it holds.
#include <cstddef>
#include <cstdint>

#include "fuzz_flytec_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Answering answering(data, size);
  tv::varioport::FlytecDevice& device = answering.device();
  fuzz::Check(device.ReadFlightList());
  fuzz::Check(device.FlightCount() ==
              static_cast<int32_t>(size / tv::varioport::kFlightRecordSize));
  for (int32_t i = 0; i < device.FlightCount(); ++i) {
    int16_t yy = -1;
    fuzz::Check(device.FlightProp(i, &yy, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr));
  }
  // One record parsed on its own, of any length.
  tv::varioport::ParseFlightRecord(data, size);
  return 0;
}
