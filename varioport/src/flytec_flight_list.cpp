// One flight list sentence to one FlightEntry.
#include "flytec_flight_list.h"

#include <cstring>

#include "flytec_numbers.h"
#include "tvtext/if_tokenizer.h"

namespace tv::varioport {

namespace {

constexpr char kFlightFieldDelimiters[] = ",.:";
// Fields 1 to 3 (the sentence name and two numbers) are not used.
constexpr int kFirstUsedField = 4;

}  // namespace

FlightEntry ParseFlightRecord(const uint8_t* record, size_t n) {
  char text[kFlightRecordSize + 1] = {};
  if (record) std::memcpy(text, record, n < kFlightRecordSize ? n : kFlightRecordSize);
  FlightEntry entry{};
  // The fields in the order they are sent.
  int16_t* const fields[] = {&entry.dd, &entry.mm, &entry.yy, &entry.uh, &entry.um,
                             &entry.us, &entry.dh, &entry.dm, &entry.ds};
  IFTokenizer tokenizer(text, kFlightFieldDelimiters);
  const char* token = tokenizer.FirstToken(0);
  for (int field = 1; token; ++field, token = tokenizer.NextToken(0)) {
    const int index = field - kFirstUsedField;
    if (index < 0) continue;
    if (index >= static_cast<int>(sizeof fields / sizeof fields[0])) break;
    *fields[index] = static_cast<int16_t>(TextInt(token));
  }
  return entry;
}

}  // namespace tv::varioport
