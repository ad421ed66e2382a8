// The Varioport control on a fake instrument at the end of a fake serial
// line, on a virtual clock, called through its dispatch interface as a host
// calls it; its Receiving events are recorded.
#ifndef VARIOPORT_TESTS_CONTROL_FIXTURE_H
#define VARIOPORT_TESTS_CONTROL_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "component/host.h"
#include "control/varioport_ctrl.h"
#include "fake_flytec.h"
#include "tv/fake_serial.h"
#include "tv/platform.h"

namespace tv::varioport::test {

using tv::component::Utf8Of;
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
  static constexpr int16_t kPort = 5;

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
  void Open() { ASSERT_TRUE(Call("OpenPort", {Variant(kPort)}).AsBool()); }
  // A control of its own on the same line.
  CVarioportCtrl::DeviceMaker OnTheLine() {
    return [this](ReceivingHandler receiving) {
      return std::make_unique<FlytecDevice>(std::move(receiving), line.Env());
    };
  }

  struct Receiving {
    int32_t nReceived, nTotal;
    bool operator==(const Receiving&) const = default;
  };
  static void Sink(void* user, int32_t dispid, const TvVariant* args, int32_t argCount) {
    auto* self = static_cast<ControlTest*>(user);
    ASSERT_EQ(dispid, VARIOPORT_DISPID_Receiving);
    ASSERT_EQ(argCount, 2);
    ASSERT_EQ(args[0].vt, TV_VT_I4);
    ASSERT_EQ(args[1].vt, TV_VT_I4);
    self->events.push_back({args[0].lVal, args[1].lVal});
    if (self->onReceiving) self->onReceiving();
  }

  tv::test::VirtualClock clock;
  tv::test::FakeSerialLine line{clock};
  FakeFlytec instrument{line};
  CVarioportCtrl control{OnTheLine()};
  std::vector<Receiving> events;
  std::function<void()> onReceiving;  // runs inside each Receiving event
};

}  // namespace tv::varioport::test

#endif
