// Event sinks, the About dialog and the painted face of an object.
#include <cairo.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "component/host.h"
#include "probe_control.h"
#include "tv/testsupport.h"

namespace {

using tv::component::Variant;

// One captured event: its DISPID and the value of each argument, where any argument that is not a
// 32-bit integer (TV_VT_I4) is recorded as -999.
struct Recorded {
  int32_t dispid;
  std::vector<int32_t> values;
};

// Context that a test passes as the user pointer of a sink. Events pile up in order of arrival,
// and nested adds up the results of calls made back into the control from inside the sink.
struct Recorder {
  std::vector<Recorded> events;
  TvControl* control = nullptr;  // called back from inside the event when set
  int32_t nested = 0;
  // Static, so it can be handed to ControlAdvise as a plain function; the Recorder comes back
  // through the user pointer. Because events arrive synchronously, every event is appended before
  // the call that fired it returns.
  static void Sink(void* user, int32_t dispid, const TvVariant* args, int32_t argCount) {
    auto* self = static_cast<Recorder*>(user);
    Recorded r{dispid, {}};
    for (int32_t i = 0; i < argCount; ++i)
      r.values.push_back(args[i].vt == TV_VT_I4 ? args[i].lVal : -999);
    self->events.push_back(r);
    if (self->control) {
      Variant sum;
      const Variant a(int32_t{1}), b(int16_t{1});
      const TvVariant in[] = {a.value(), b.value()};
      // Calls Add(1, 1) on the control while its event is still being fired, so each event adds 2
      // to nested. The two arguments are a 32-bit and a 16-bit integer, matching Add's parameters.
      if (ControlInvoke(self->control, probe::ProbeCtrl::kAdd, in, 2, sum.get(), nullptr) ==
          TV_S_OK) {
        self->nested += sum.AsLong();
      }
    }
  }
};

// Invokes the control's Count method, which fires Tick n times. ASSERT_EQ inside a void helper
// only leaves the helper, so the calling test carries on after a failure.
void Count(TvControl* c, int32_t n) {
  const Variant arg(n);
  ASSERT_EQ(ControlInvoke(c, probe::ProbeCtrl::kCount, &arg.value(), 1, nullptr, nullptr), TV_S_OK);
}

TEST(Events, SinksReceiveEachEventSynchronouslyAsLongAsTheyAreConnected) {
  probe::ProbeCtrl probe;
  Recorder first, second;
  uint32_t c1 = 0, c2 = 0;
  ASSERT_EQ(ControlAdvise(probe.Handle(), &Recorder::Sink, &first, &c1), TV_S_OK);
  ASSERT_EQ(ControlAdvise(probe.Handle(), &Recorder::Sink, &second, &c2), TV_S_OK);
  EXPECT_NE(c1, c2);
  Count(probe.Handle(), 3);
  ASSERT_EQ(first.events.size(), 3u);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(first.events[i].dispid, probe::ProbeCtrl::kTick);
    // Count fires Tick with (i, n) for i from 1, so Count(3) gives {1,3}, {2,3}, {3,3}.
    EXPECT_EQ(first.events[i].values, (std::vector<int32_t>{i + 1, 3}));
  }
  EXPECT_EQ(second.events.size(), 3u);

  ASSERT_EQ(ControlUnadvise(probe.Handle(), c1), TV_S_OK);
  // A cookie that has already been unadvised is unknown the second time and is refused with
  // TV_E_INVALIDARG.
  EXPECT_EQ(ControlUnadvise(probe.Handle(), c1), TV_E_INVALIDARG);
  Count(probe.Handle(), 1);
  EXPECT_EQ(first.events.size(), 3u);
  EXPECT_EQ(second.events.size(), 4u);
  // Advising with no sink function is refused with TV_E_POINTER.
  EXPECT_EQ(ControlAdvise(probe.Handle(), nullptr, nullptr, &c1), TV_E_POINTER);
}

TEST(Events, ASinkMayCallBackIntoTheObject) {
  probe::ProbeCtrl probe;
  Recorder r;
  r.control = probe.Handle();
  uint32_t cookie = 0;
  ASSERT_EQ(ControlAdvise(probe.Handle(), &Recorder::Sink, &r, &cookie), TV_S_OK);
  Count(probe.Handle(), 4);
  // Count(4) fires four events, and each nested Add returns 2: 4 × 2 = 8.
  EXPECT_EQ(r.nested, 8);
}

TEST(Dialogs, AboutBoxGoesThroughTheMessageHandlerByDefault) {
  tv::test::MessageRecorder messages;
  probe::ProbeCtrl probe;
  ASSERT_EQ(
      ControlInvoke(probe.Handle(), probe::ProbeCtrl::kAboutBox, nullptr, 0, nullptr, nullptr),
      TV_S_OK);
  // With no dialog handler installed, the About box reaches the message handler as one message:
  // the title first and the text second.
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].first, "About Probe Control");
  EXPECT_EQ(messages.messages()[0].second, "Probe Control, Version 1.2\nA test control");
}

TEST(Dialogs, AnInstalledHandlerReceivesTheWholeDialog) {
  struct Seen {
    std::string title, text, button;
    int32_t icon = 0, width = 0, height = 0, points = 0;
  } seen;
  // A captureless lambda converts to the plain function the handler slot takes. It copies the
  // dialog's fields, because the dialog only lives for the call.
  ComponentSetDialogHandler(
      [](const TvDialog* d, void* user) {
        auto* s = static_cast<Seen*>(user);
        *s = Seen{d->title, d->text, d->button, d->icon, d->width, d->height, d->fontPoints};
      },
      &seen);
  tv::test::MessageRecorder messages;
  probe::ProbeCtrl probe;
  ControlInvoke(probe.Handle(), probe::ProbeCtrl::kAboutBox, nullptr, 0, nullptr, nullptr);
  // The handler is removed again so that later tests take the default message path.
  ComponentSetDialogHandler(nullptr, nullptr);
  EXPECT_EQ(seen.title, "About Probe Control");
  EXPECT_EQ(seen.button, "OK");
  EXPECT_EQ(seen.icon, 1);
  EXPECT_EQ(seen.width, 260);
  EXPECT_EQ(seen.height, 55);
  EXPECT_EQ(seen.points, 9);
  EXPECT_TRUE(messages.messages().empty());
}

TEST(Face, IsCopiedUnscaledToTheTopLeftOfTheArea) {
  // An 8×6 ARGB32 surface filled with opaque yellow, which reads as 0xFFFFFF00. Every pixel
  // outside the face must keep that value.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 6);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 0);  // yellow background
  cairo_paint(cr);
  probe::ProbeCtrl probe;
  // The area is 5×4 at (2,1), but the face is 3×2 and is not scaled, so only x 2..4 and y 1..2
  // change.
  ASSERT_EQ(ControlDraw(probe.Handle(), cr, 2, 1, 5, 4), TV_S_OK);
  // Flushing finishes pending drawing before the pixel memory is read directly.
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      // ARGB32 stores each pixel as a native-endian 32-bit word, so reading a uint32_t gives
      // 0xAARRGGBB on any byte order.
      const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
      const bool inFace = x >= 2 && x < 5 && y >= 1 && y < 3;
      // Face pixel index is row × 3 + column within the face. For example, (x 3, y 2) maps to
      // (2-1)×3 + (3-2) = 4.
      const uint32_t expected = inFace ? probe::kFace.pixels[(y - 1) * 3 + (x - 2)] : 0xFFFFFF00;
      EXPECT_EQ(pixel, expected) << x << "," << y;
    }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

}  // namespace
