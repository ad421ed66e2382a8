// The Loggerlink control on a fake logger at the end of a fake serial line,
// on a virtual clock, called through its dispatch interface as a host calls
// it; its Receiving events are recorded.
#ifndef LOGGERLINK_TESTS_CONTROL_FIXTURE_H
#define LOGGERLINK_TESTS_CONTROL_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "component/host.h"
#include "control/loggerlink_ctrl.h"
#include "fake_logger.h"
#include "skytraq_logger.h"
#include "skytraq_messages.h"
#include "tv/fake_serial.h"
#include "tv/platform.h"

namespace tv::loggerlink::test {

using tv::component::Variant;

// Calls a method by name with arguments (first parameter first); fails the
// test unless the call succeeds.
inline Variant Call(TvControl* control, const char* name, std::vector<Variant> args = {}) {
  std::vector<TvVariant> raw;
  for (const Variant& a : args) raw.push_back(a.value());
  Variant result;
  EXPECT_EQ(tv::component::CallByName(control, name, raw.data(), static_cast<int32_t>(raw.size()),
                                      &result),
            TV_S_OK)
      << name << ": " << ComponentLastError();
  return result;
}

class ControlTest : public ::testing::Test {
 protected:
  static constexpr int16_t kPort = 4;

  ControlTest() {
    PlatformSetSerialDevice(kPort, line.path().c_str());
    uint32_t cookie = 0;
    ControlAdvise(control.Handle(), &ControlTest::Sink, this, &cookie);
  }
  ~ControlTest() override { PlatformSetSerialDevice(kPort, nullptr); }

  TvControl* handle() { return control.Handle(); }
  Variant Call(const char* name, std::vector<Variant> args = {}) {
    return test::Call(handle(), name, std::move(args));
  }
  void Open() { ASSERT_TRUE(Call("OpenPort", {Variant(kPort), Variant(int32_t{38400})}).AsBool()); }

  struct Receiving {
    int32_t nReceived, nTotal;
    int32_t pointsSeen;  // getTrackCount called back from inside the event
    bool operator==(const Receiving&) const = default;
  };
  static void Sink(void* user, int32_t dispid, const TvVariant* args, int32_t argCount) {
    auto* self = static_cast<ControlTest*>(user);
    ASSERT_EQ(dispid, LOGGERLINK_DISPID_Receiving);
    ASSERT_EQ(argCount, 2);
    ASSERT_EQ(args[0].vt, TV_VT_I4);
    ASSERT_EQ(args[1].vt, TV_VT_I4);
    const int32_t seen = test::Call(self->handle(), "getTrackCount").AsLong();
    self->events.push_back({args[0].lVal, args[1].lVal, seen});
  }

  tv::test::VirtualClock clock;
  tv::test::FakeSerialLine line{clock};
  FakeLogger device{line};
  CLoggerlinkCtrl control{[this](std::function<void(int32_t, int32_t)> receiving) {
    return std::make_unique<SkyTraqLogger>(std::move(receiving), line.Env());
  }};
  std::vector<Receiving> events;
};

}  // namespace tv::loggerlink::test

#endif
