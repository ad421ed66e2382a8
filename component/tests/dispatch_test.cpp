// Invocation by name and DISPID: results of every Automation type, the
// conversion of by-value arguments, and the errors for an unknown member, a
// wrong argument count or type.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "component/host.h"
#include "probe_control.h"

namespace {

using tv::component::Variant;

// The probe control is used as a plain C++ object. Every Invoke writes its result into the one
// result_ variant, replacing the previous call's.
class DispatchTest : public ::testing::Test {
 protected:
  TvControl* handle() { return probe_.Handle(); }
  // The initializer list's elements are contiguous, so their start serves as the argument array.
  // argErr is optional.
  TvResult Invoke(int32_t dispid, std::initializer_list<TvVariant> args,
                  int32_t* argErr = nullptr) {
    return ControlInvoke(handle(), dispid, args.begin(), static_cast<int32_t>(args.size()),
                         result_.get(), argErr);
  }
  probe::ProbeCtrl probe_;  // a C++ host may use the class directly
  Variant result_;
};

TEST_F(DispatchTest, NamesAreFoundWithoutRegardToCase) {
  int32_t dispid = 0;
  EXPECT_EQ(ControlGetIDOfName(handle(), "Greet", &dispid), TV_S_OK);
  EXPECT_EQ(dispid, probe::ProbeCtrl::kGreet);
  EXPECT_EQ(ControlGetIDOfName(handle(), "aboutbox", &dispid), TV_S_OK);
  // -552 is the standard Automation DISPID for AboutBox, found here by a lower-case name.
  EXPECT_EQ(dispid, -552);
  EXPECT_EQ(ControlGetIDOfName(handle(), "Greeting", &dispid), TV_DISP_E_UNKNOWNNAME);
  // The message names the dispatch interface, _DProbe, and quotes the name that was asked for.
  EXPECT_STREQ(ComponentLastError(), "_DProbe has no member \"Greeting\"");
}

TEST_F(DispatchTest, TypeInformationListsMembersInDispidOrder) {
  const TvClassInfo* info = ControlGetClassInfo(handle());
  ASSERT_NE(info, nullptr);
  EXPECT_STREQ(info->progId, probe::kProgId);
  // Methods are listed in DISPID order, so index 4 is Fill.
  ASSERT_EQ(info->dispatch->methodCount, 8);
  const TvMethodInfo& fill = info->dispatch->methods[4];
  EXPECT_STREQ(fill.name, "Fill");
  EXPECT_EQ(fill.resultType, TV_VT_EMPTY);
  ASSERT_EQ(fill.paramCount, 5);
  // Every parameter of Fill after the first is by reference, shown by TV_VT_BYREF combined with
  // its base type.
  const uint16_t types[] = {TV_VT_I4, TV_VT_I2 | TV_VT_BYREF, TV_VT_I4 | TV_VT_BYREF,
                            TV_VT_R8 | TV_VT_BYREF, TV_VT_BSTR | TV_VT_BYREF};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(fill.paramTypes[i], types[i]) << i;
  EXPECT_STREQ(fill.paramNames[4], "text");
  EXPECT_EQ(info->events->methods[0].dispid, probe::ProbeCtrl::kTick);
}

TEST_F(DispatchTest, ResultsCarryTheirAutomationTypes) {
  ASSERT_EQ(
      Invoke(probe::ProbeCtrl::kAdd, {Variant(int32_t{40}).value(), Variant(int16_t{2}).value()}),
      TV_S_OK);
  EXPECT_EQ(result_.type(), TV_VT_I4);
  EXPECT_EQ(result_.AsLong(), 42);

  ASSERT_EQ(Invoke(probe::ProbeCtrl::kScale, {Variant(2.0).value()}), TV_S_OK);
  EXPECT_EQ(result_.type(), TV_VT_R8);
  EXPECT_EQ(result_.AsDouble(), 5.0);

  ASSERT_EQ(Invoke(probe::ProbeCtrl::kNegate, {Variant(false).value()}), TV_S_OK);
  EXPECT_EQ(result_.type(), TV_VT_BOOL);
  // Negate(false) must give the Automation true value, not just any non-zero value.
  EXPECT_EQ(result_.value().boolVal, TV_VARIANT_TRUE);

  ASSERT_EQ(Invoke(probe::ProbeCtrl::kGreet, {Variant(std::string("Ann")).value()}), TV_S_OK);
  EXPECT_EQ(result_.type(), TV_VT_BSTR);
  EXPECT_EQ(result_.AsText(), "Hello, Ann");
}

TEST_F(DispatchTest, ByReferenceParametersAreWrittenThrough) {
  int16_t s = 0;
  int32_t l = 0;
  double d = 0;
  OleStr text = OleStrFromAnsi("old", 3);  // in-out: the method frees it
  ASSERT_EQ(Invoke(probe::ProbeCtrl::kFill,
                   {Variant(int32_t{6}).value(), Variant(&s).value(), Variant(&l).value(),
                    Variant(&d).value(), Variant(&text).value()}),
            TV_S_OK);
  // Fill(6) writes through every reference: the short 6, the long 6000, the double 1.5 and the
  // text "6".
  EXPECT_EQ(s, 6);
  EXPECT_EQ(l, 6000);
  EXPECT_EQ(d, 1.5);
  EXPECT_EQ(tv::component::Utf8Of(text), "6");
  EXPECT_EQ(result_.type(), TV_VT_EMPTY);
  // The string Fill wrote into text now belongs to the test, which frees it.
  OleStrFree(text);
}

TEST_F(DispatchTest, ByValueArgumentsAreConvertedBetweenNumberTypes) {
  struct Case {
    TvVariant a;
    int32_t expected;
  };
  int32_t referenced = 7;
  TvVariant byRef{};
  byRef.vt = TV_VT_I4 | TV_VT_BYREF;
  byRef.plVal = &referenced;
  // true converts to -1, the Automation true value. A long passed by reference is read through its
  // pointer, so byRef gives 7.
  const Case cases[] = {
      {Variant(int16_t{-3}).value(), -3}, {Variant(2.5).value(), 2},  // halves to even
      {Variant(3.5).value(), 4},          {Variant(-2.5).value(), -2},
      {Variant(true).value(), -1},        {byRef, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // The second argument is 0, so Add's result equals the first argument after conversion.
    ASSERT_EQ(Invoke(probe::ProbeCtrl::kAdd, {c.a, Variant(int16_t{0}).value()}), TV_S_OK);
    EXPECT_EQ(result_.AsLong(), c.expected);
  }
  // A long that fits a short is taken for the short parameter.
  ASSERT_EQ(Invoke(probe::ProbeCtrl::kAdd,
                   {Variant(int32_t{1}).value(), Variant(int32_t{-32768}).value()}),
            TV_S_OK);
  // -32768 is the smallest short, so it is accepted, and 1 + -32768 gives -32767.
  EXPECT_EQ(result_.AsLong(), -32767);
}

TEST_F(DispatchTest, WrongArgumentsAreRefusedWithTheirIndex) {
  double d = 0;
  int16_t s = 0;
  int32_t l = 0;
  OleStr text = nullptr;
  const Variant one(int32_t{1});
  struct Case {
    const char* what;
    int32_t dispid;
    std::vector<Variant> args;
    TvResult code;
    int32_t argErr;
    const char* message;
  };
  // argErr counts from 0 while messages count from 1: an argErr of 3 goes with "argument 4".
  const Case cases[] = {
      {"string for a long",
       probe::ProbeCtrl::kAdd,
       {Variant(std::string("1")), Variant(int16_t{1})},
       TV_DISP_E_TYPEMISMATCH,
       0,
       "Add: argument 1 (a) must be a long, not a BSTR"},
      {"long beyond a short",
       probe::ProbeCtrl::kAdd,
       {one, Variant(int32_t{40000})},
       TV_DISP_E_OVERFLOW,
       1,
       "Add: argument 2 (b) is out of the range of a short"},
      {"NaN for a long",
       probe::ProbeCtrl::kAdd,
       {Variant(std::nan("")), Variant(int16_t{1})},
       TV_DISP_E_OVERFLOW,
       0,
       "Add: argument 1 (a) is out of the range of a long"},
      {"number for a string",
       probe::ProbeCtrl::kGreet,
       {one},
       TV_DISP_E_TYPEMISMATCH,
       0,
       "Greet: argument 1 (name) must be a BSTR, not a long"},
      {"empty for a double",
       probe::ProbeCtrl::kScale,
       {Variant()},
       TV_DISP_E_TYPEMISMATCH,
       0,
       "Scale: argument 1 (x) must be a double, not a nothing"},
      {"value for a reference",
       probe::ProbeCtrl::kFill,
       {one, Variant(&s), Variant(&l), Variant(2.0), Variant(&text)},
       TV_DISP_E_TYPEMISMATCH,
       3,
       "Fill: argument 4 (d) must be a double by reference, not a double"},
      {"reference of another type",
       probe::ProbeCtrl::kFill,
       {one, Variant(&l), Variant(&l), Variant(&d), Variant(&text)},
       TV_DISP_E_TYPEMISMATCH,
       1,
       "Fill: argument 2 (s) must be a short by reference, not a long by reference"},
      {"null reference",
       probe::ProbeCtrl::kFill,
       {one, Variant(&s), Variant(&l), Variant(static_cast<double*>(nullptr)), Variant(&text)},
       TV_DISP_E_TYPEMISMATCH,
       3,
       "Fill: argument 4 (d) is a null pointer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<TvVariant> args;
    for (const Variant& v : c.args) args.push_back(v.value());
    // Starting at -1 shows whether the failing call wrote an index at all.
    int32_t argErr = -1;
    EXPECT_EQ(ControlInvoke(handle(), c.dispid, args.data(), static_cast<int32_t>(args.size()),
                            result_.get(), &argErr),
              c.code);
    EXPECT_EQ(argErr, c.argErr);
    EXPECT_STREQ(ComponentLastError(), c.message);
  }
  EXPECT_EQ(s, 0);  // nothing was called
  EXPECT_EQ(l, 0);
}

TEST_F(DispatchTest, CountsAndDispidsAreChecked) {
  EXPECT_EQ(Invoke(probe::ProbeCtrl::kAdd, {Variant(int32_t{1}).value()}), TV_DISP_E_BADPARAMCOUNT);
  EXPECT_STREQ(ComponentLastError(), "Add takes 2 argument(s), 1 given");
  // Fail takes no arguments, so one argument is refused, and so is a negative count with null
  // arguments.
  EXPECT_EQ(Invoke(probe::ProbeCtrl::kFail, {Variant(int32_t{1}).value()}),
            TV_DISP_E_BADPARAMCOUNT);
  EXPECT_EQ(ControlInvoke(handle(), probe::ProbeCtrl::kFail, nullptr, -1, nullptr, nullptr),
            TV_DISP_E_BADPARAMCOUNT);
  // 99 is not the DISPID of any of the probe's methods.
  EXPECT_EQ(Invoke(99, {}), TV_DISP_E_MEMBERNOTFOUND);
  EXPECT_STREQ(ComponentLastError(), "Probe has no method of DISPID 99");
}

TEST_F(DispatchTest, AMethodThatThrowsGivesAnExceptionResult) {
  // An exception thrown inside the method becomes TV_DISP_E_EXCEPTION, and its text becomes the
  // last error.
  EXPECT_EQ(Invoke(probe::ProbeCtrl::kFail, {}), TV_DISP_E_EXCEPTION);
  EXPECT_STREQ(ComponentLastError(), "Fail failed");
}

TEST_F(DispatchTest, AStringResultNobodyTakesIsFreed) {
  // Run under the address sanitizer, a leak here fails the test program.
  const Variant name(std::string("x"));
  // With no result variant given, the string that Greet makes must be freed inside the invoke.
  EXPECT_EQ(ControlInvoke(handle(), probe::ProbeCtrl::kGreet, &name.value(), 1, nullptr, nullptr),
            TV_S_OK);
}

// probe_ was made on the test's thread, so a call from another thread is refused. The join comes
// before code is read.
TEST_F(DispatchTest, AnotherThreadIsRefused) {
  TvResult code = TV_S_OK;
  std::thread other([&] { code = Invoke(probe::ProbeCtrl::kFail, {}); });
  other.join();
  EXPECT_EQ(code, TV_RPC_E_WRONG_THREAD);
}

}  // namespace
