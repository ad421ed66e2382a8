// An allocator that refuses one chosen allocation: the test program replaces
// the global operator new and new[] (and, without AddressSanitizer, malloc,
// calloc and realloc), so allocations made inside the shared libraries are
// refused as well as the program's own.
#ifndef TV_FAILING_ALLOCATOR_H
#define TV_FAILING_ALLOCATOR_H

namespace tv::test {

// Counts allocations from now on and refuses the failAt-th of them (1 is the
// next one; 0 refuses none and only counts). Only that one is refused.
void StartCounting(long failAt);
// Stops counting and refusing; returns the allocations counted since the start.
long StopCounting();
// Whether an allocation was refused since the last start.
bool AllocationRefused();
// Whether the C allocation functions are counted too (false under
// AddressSanitizer, whose own malloc must stay in place).
bool CAllocationsCounted();

}  // namespace tv::test

#endif
