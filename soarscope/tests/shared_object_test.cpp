// libsoarscope.so as a host loads it: a fresh process-wide state, the
// analysis reaching Terrameter through its exports, and the out-of-range
// error of GetFlightData crossing the library boundary.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

namespace {

// Loads the library by the path in SOARSCOPE_SO for each test and closes it afterwards, so each
// test calls the library only through looked-up symbols.
class SharedObjectTest : public testing::Test {
 protected:
  void SetUp() override {
    // RTLD_NOW resolves every undefined symbol at load, so a missing dependency export fails here
    // and dlerror says which one.
    handle_ = dlopen(SOARSCOPE_SO, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
  }
  void TearDown() override {
    if (handle_ != nullptr) dlclose(handle_);
  }
  // Looks a function up by name and casts it to the given signature; EXPECT rather than ASSERT
  // lets the test report every missing name.
  template <typename Fn>
  Fn* Get(const char* name) {
    void* sym = dlsym(handle_, name);
    EXPECT_NE(sym, nullptr) << name;
    return reinterpret_cast<Fn*>(sym);
  }
  void* handle_ = nullptr;
};

TEST_F(SharedObjectTest, NewInstanceIsEmptyAndAnalysesThroughTerrameter) {
  using IntFn = int32_t();
  using DoubleFn = double();
  const char* kCounts[] = {"GetFlightDataCount",
                           "GetCWCenteringCountFlightData",
                           "GetCCWCenteringCountFlightData",
                           "GetClimbCountFlightData",
                           "GetStraightGlideCountFlightData",
                           "GetFlightTimeFlightData"};
  // Before any sample is added, every count and the flight time are 0.
  for (const char* name : kCounts) EXPECT_EQ(Get<IntFn>(name)(), 0) << name;
  const char* kDoubles[] = {"GetWindSpeedFlightData", "GetWindDirectionFlightData",
                            "GetTotalDistanceFlightData", "GetAverageSpeedFlightData"};
  for (const char* name : kDoubles) EXPECT_EQ(Get<DoubleFn>(name)(), 0.0) << name;
  // With no samples, index 0 is out of range and the status getter returns 0.
  EXPECT_EQ(Get<int32_t(int32_t)>("GetCenteringStatusFlightData")(0), 0);

  // AddFlightData returns the number of samples stored after the add.
  auto add = Get<int32_t(double, double, double, int32_t)>("AddFlightData");
  EXPECT_EQ(add(0.0, 0.0, 1000.0, 0), 1);
  EXPECT_EQ(add(0.0, 1.0, 900.0, 3600), 2);
  Get<void()>("DoAnalysisFlightData")();
  // The two samples are one degree of longitude apart on the equator, 111319.49 m, and 3600 s
  // apart.
  EXPECT_NEAR(Get<DoubleFn>("GetTotalDistanceFlightData")(), 111319.49, 0.005);
  EXPECT_EQ(Get<IntFn>("GetFlightTimeFlightData")(), 3600);
}

TEST_F(SharedObjectTest, GetFlightDataOutOfRangeCrossesTheBoundary) {
  auto get = Get<int32_t(int32_t, double*, double*, double*, int32_t*)>("GetFlightData");
  double lat = 0, lon = 0, alt = 0;
  int32_t t = 0;
  // The std::out_of_range thrown inside the library is caught as that type here, for an index past
  // the end and for a negative index.
  EXPECT_THROW(get(0, &lat, &lon, &alt, &t), std::out_of_range);
  EXPECT_THROW(get(-1, &lat, &lon, &alt, &t), std::out_of_range);
}

}  // namespace
