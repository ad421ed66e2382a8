// Times of the store's points as the host's readers and writers treat them.
#ifndef TAVREL_STORE_TIME_H
#define TAVREL_STORE_TIME_H

#include <cstdint>

namespace tavrel {

// A point time of 631065600 (1989-12-31 00:00:00 UTC) is the store's zero
// time: a point read from a file without a time has it, and it is written
// without one.
constexpr int32_t kNoTime = 631065600;

}  // namespace tavrel

#endif
