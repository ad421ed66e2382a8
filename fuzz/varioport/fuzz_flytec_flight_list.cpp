// The flight list over any bytes an instrument sends: every whole 44-byte
// sentence is an entry, whatever it holds, up to the most flights a list
// holds; an answer past that fails and keeps those.
#include <cstddef>
#include <cstdint>

#include "fuzz_flytec_answer.h"
#include "varioport/varioport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Answering answering(data, size);
  tv::varioport::FlytecDevice& device = answering.device();
  constexpr size_t kCapBytes = size_t{VARIOPORT_MAX_FLIGHTS} * tv::varioport::kFlightRecordSize;
  const bool read = device.ReadFlightList();
  if (size <= kCapBytes) {
    fuzz::Check(read);
    fuzz::Check(device.FlightCount() ==
                static_cast<int32_t>(size / tv::varioport::kFlightRecordSize));
  } else {
    fuzz::Check(!read && device.FlightCount() <= VARIOPORT_MAX_FLIGHTS);
  }
  for (int32_t i = 0; i < device.FlightCount(); ++i) {
    int16_t yy = -1;
    fuzz::Check(device.FlightProp(i, &yy, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr));
  }
  // One record parsed on its own, of any length.
  tv::varioport::ParseFlightRecord(data, size);
  return 0;
}
