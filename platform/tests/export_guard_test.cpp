/*
 * Tests tv::Guarded. Given a value or a function for failure, it returns the body's result, or the
 * failure result when the body throws anything at all. Without a result it just stops the
 * exception. Naming an exception type lets that type alone through, and the call then is no longer
 * noexcept.
 */
#include "tv/export_guard.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

namespace {

TEST(ExportGuard, AnExceptionBecomesTheFailureResult) {
  EXPECT_EQ(tv::Guarded(-1, [] { return 7; }), 7);
  EXPECT_EQ(tv::Guarded(-1, []() -> int { throw std::bad_alloc(); }), -1);
  EXPECT_EQ(tv::Guarded(-1.0, []() -> double { throw 3; }), -1.0);  // not even a std::exception
  // A failure function makes the result only when the body failed.
  int made = 0;
  auto fallback = [&] { return ++made; };
  EXPECT_EQ(tv::Guarded(fallback, [] { return 10; }), 10);
  EXPECT_EQ(tv::Guarded(fallback, []() -> int { throw std::runtime_error("x"); }), 1);
  EXPECT_EQ(made, 1);
}

TEST(ExportGuard, BodiesWithoutResultStopEveryException) {
  std::string out = "before";
  tv::Guarded([&] {
    out = "changed";
    throw std::bad_alloc();
  });
  EXPECT_EQ(out, "changed");
  // The first lambda runs only because the second one throws.
  tv::Guarded([&] { out.clear(); }, [] { throw std::length_error("x"); });
  EXPECT_EQ(out, "");
}

TEST(ExportGuard, OnlyTheNamedExceptionGoesThrough) {
  auto outOfRange = []() -> int { throw std::out_of_range("index"); };
  auto noMemory = []() -> int { throw std::bad_alloc(); };
  EXPECT_THROW(tv::Guarded<std::out_of_range>(-1, outOfRange), std::out_of_range);
  EXPECT_EQ(tv::Guarded<std::out_of_range>(-1, noMemory), -1);
  EXPECT_EQ(tv::Guarded<std::out_of_range>(-1, [] { return 4; }), 4);
  static_assert(noexcept(tv::Guarded(-1, noMemory)));
  static_assert(!noexcept(tv::Guarded<std::out_of_range>(-1, noMemory)));
}

}  // namespace
