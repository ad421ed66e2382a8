// The probe control's classes, interfaces and module.
#include "probe_control.h"

#include <stdexcept>
#include <string>

namespace probe {
namespace {

namespace tc = tv::component;

// Class, property page, dispatch interface, event interface and type library identifiers. The
// registry writes them as braced uppercase text.
constexpr TvGuid kClsid = {0x5EAD0001, 0x1111, 0x4222, {0x83, 0x33, 0, 0, 0, 0, 0, 0x01}};
constexpr TvGuid kPageClsid = {0x5EAD0002, 0x1111, 0x4222, {0x83, 0x33, 0, 0, 0, 0, 0, 0x02}};
constexpr TvGuid kDispatchIid = {0x5EAD0003, 0x1111, 0x4222, {0x83, 0x33, 0, 0, 0, 0, 0, 0x03}};
constexpr TvGuid kEventsIid = {0x5EAD0004, 0x1111, 0x4222, {0x83, 0x33, 0, 0, 0, 0, 0, 0x04}};
constexpr TvGuid kLibid = {0x5EAD0005, 0x1111, 0x4222, {0x83, 0x33, 0, 0, 0, 0, 0, 0x05}};

// The six face pixels, as two rows of three, in the form the face test compares against.
const uint32_t kFacePixels[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                0xFF000000, 0xFFFFFFFF, 0xFF808080};

// Built once, on first use. Each entry binds a member function to its DISPID and names its
// parameters in declaration order.
const tc::Interface& DispatchInterface() {
  static const tc::Interface iface(
      "_DProbe", "Dispatch interface for Probe Control", kDispatchIid,
      {tc::Method<&ProbeCtrl::Add>("Add", ProbeCtrl::kAdd, {"a", "b"}),
       tc::Method<&ProbeCtrl::Scale>("Scale", ProbeCtrl::kScale, {"x"}),
       tc::Method<&ProbeCtrl::Negate>("Negate", ProbeCtrl::kNegate, {"b"}),
       tc::Method<&ProbeCtrl::Greet>("Greet", ProbeCtrl::kGreet, {"name"}),
       tc::Method<&ProbeCtrl::Fill>("Fill", ProbeCtrl::kFill, {"n", "s", "l", "d", "text"}),
       tc::Method<&ProbeCtrl::Count>("Count", ProbeCtrl::kCount, {"n"}),
       tc::Method<&ProbeCtrl::Fail>("Fail", ProbeCtrl::kFail),
       tc::Method<&ProbeCtrl::AboutBox>("AboutBox", ProbeCtrl::kAboutBox)});
  return iface;
}

// One event, Tick, with two 32-bit arguments, which Count fires as (i, n).
const tc::Interface& EventInterface() {
  static const tc::Interface iface(
      "_DProbeEvents", "Event interface for Probe Control", kEventsIid,
      {tc::Event<int32_t, int32_t>("Tick", ProbeCtrl::kTick, {"n", "of"})});
  return iface;
}

// The 1 and 2 become the version "1.2" under which the type library is registered.
const TvTypeLibInfo kTypeLib = {kLibid, "PROBELib", "Probe control module", "Probe.hlp", 1,
                                2,      0x409};

// Converts using the string's byte length rather than a terminating NUL.
OleStr Text(const std::string& s) {
  return OleStrFromAnsi(s.c_str(), static_cast<uint32_t>(s.size()));
}

// Converts into a fixed 256-byte buffer and yields an empty string whenever the conversion reports
// failure (a negative result).
std::string Utf8(OleStr s) {
  char buffer[256] = {};
  return OleStrToUtf8(s, buffer, sizeof buffer) >= 0 ? buffer : "";
}

}  // namespace

const tv::component::Bitmap kFace = {3, 2, kFacePixels};

// Built once, on first use. It points at the dispatch and event interface descriptions, so those
// are constructed first. The 0x20091 shows up in the registry in decimal, as MiscStatus 131217.
const TvClassInfo& ProbeCtrl::Info() {
  static const TvClassInfo info = {TV_CLASS_CONTROL,
                                   "Probe",
                                   kClsid,
                                   kProgId,
                                   "Probe Control",
                                   nullptr,
                                   "Apartment",
                                   0x20091,
                                   TV_CONTROL_WINDOWLESS,
                                   1,
                                   &DispatchInterface().info(),
                                   &EventInterface().info()};
  return info;
}

const tc::Interface* ProbeCtrl::Dispatch() const {
  return &DispatchInterface();
}
const tc::Interface* ProbeCtrl::Events() const {
  return &EventInterface();
}

// Width and height are ignored: the 3×2 face is painted unscaled with its top left corner at (x,
// y).
void ProbeCtrl::Draw(cairo_t* cr, int32_t x, int32_t y, int32_t, int32_t) {
  tc::PaintBitmap(cr, kFace, x, y);
}

// For example, "World" gives "Hello, World".
OleStr ProbeCtrl::Greet(OleStr name) {
  return Text("Hello, " + Utf8(name));
}

// Fills every by-reference output from n. For example, n = 6 gives s = 6, l = 6000, d = 1.5 and
// text "6".
void ProbeCtrl::Fill(int32_t n, int16_t* s, int32_t* l, double* d, OleStr* text) {
  *s = static_cast<int16_t>(n);
  *l = n * 1000;
  *d = n / 4.0;
  OleStrFree(*text);  // an in-out string: the callee replaces it
  *text = Text(std::to_string(n));
}

// Fires Tick synchronously for i = 1 to n, so a sink sees each event before Count returns. Zero or
// a negative n fires nothing.
void ProbeCtrl::Count(int32_t n) {
  for (int32_t i = 1; i <= n; ++i) Fire(kTick, i, n);
}

int32_t ProbeCtrl::Fail() {
  throw std::runtime_error("probe failure");
}

// Field order: title, text, button, icon, width, height, font points. An installed dialog handler
// receives all of them.
void ProbeCtrl::AboutBox() {
  const TvDialog about = {
      "About Probe Control", "Probe Control, Version 1.2\nA test control", "OK", 1, 260, 55, 9};
  ComponentShowDialog(&about);
}

const TvClassInfo& ProbePropPage::Info() {
  static const TvClassInfo info =
      tc::PropertyPageInfo("ProbePropPage", kPageClsid, kPageProgId, "Probe Property Page");
  return info;
}

// Built once, on first use. It holds the type library and two classes, each with a factory that
// creates a new object; the registry therefore records two classes.
tc::Module& TheModule() {
  static tc::Module module(
      kTypeLib, {{&ProbeCtrl::Info(), []() -> tc::Object* { return new ProbeCtrl; }},
                 {&ProbePropPage::Info(), []() -> tc::Object* { return new ProbePropPage; }}});
  return module;
}

}  // namespace probe
