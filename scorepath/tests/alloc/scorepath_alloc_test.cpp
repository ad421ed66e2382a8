// The scoring export while one allocation is refused: it scores exactly as
// without the refusal, or says it ran out of memory; it never crashes.
#include <gtest/gtest.h>

#include "../flight_fixes.h"
#include "tv/failing_allocator.h"

namespace {

TEST(ScorepathAllocTest, EveryRefusedAllocationEndsInOutOfMemoryOrTheSameScore) {
  const std::vector<ScorepathFix> flight = scorepath::test::TriangleFlight(45.0, 6.0, 3);
  const ScorepathResult expected = scorepath::test::Scored(flight, SCOREPATH_FFVL);
  for (long failAt = 1;; ++failAt) {
    tv::test::StartCounting(failAt);
    int32_t done = 0;
    const ScorepathResult result = scorepath::test::Scored(flight, SCOREPATH_FFVL, &done);
    tv::test::StopCounting();
    if (!tv::test::AllocationRefused()) {
      EXPECT_EQ(done, SCOREPATH_OK);
      break;
    }
    if (done == SCOREPATH_OK) {
      EXPECT_EQ(result.score, expected.score) << "allocation " << failAt;
    } else {
      EXPECT_EQ(done, SCOREPATH_NO_MEMORY) << "allocation " << failAt;
    }
  }
}

}  // namespace
