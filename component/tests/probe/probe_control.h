// A small control for the tests of the component layer: one method per
// Automation type, by-reference outputs, an event, a failing method, an
// About box, a face, and a property page.
#ifndef COMPONENT_TESTS_PROBE_CONTROL_H
#define COMPONENT_TESTS_PROBE_CONTROL_H

#include "component/server.h"

namespace probe {

using tv::component::VariantBool;

constexpr char kProgId[] = "PROBE.ProbeCtrl.1";
constexpr char kPageProgId[] = "PROBE.ProbePropPage.1";

class ProbeCtrl : public tv::component::Object {
 public:
  // DISPIDs of the dispatch interface.
  enum { kAdd = 1, kScale, kNegate, kGreet, kFill, kCount, kFail, kAboutBox = -552 };
  // DISPID of the Tick event.
  enum { kTick = 1 };

  static const TvClassInfo& Info();
  const TvClassInfo& ClassInfo() const override { return Info(); }
  const tv::component::Interface* Dispatch() const override;
  const tv::component::Interface* Events() const override;
  void Draw(cairo_t* cr, int32_t x, int32_t y, int32_t width, int32_t height) override;

  int32_t Add(int32_t a, int16_t b) { return a + b; }
  double Scale(double x) { return x * 2.5; }
  VariantBool Negate(VariantBool b) {
    return tv::component::ToVariantBool(b == VariantBool::False);
  }
  OleStr Greet(OleStr name);
  void Fill(int32_t n, int16_t* s, int32_t* l, double* d, OleStr* text);
  void Count(int32_t n);
  int32_t Fail();
  void AboutBox();
};

class ProbePropPage : public tv::component::PropertyPage {
 public:
  ProbePropPage() : PropertyPage(Info(), "Probe has no properties.") {}
  static const TvClassInfo& Info();
};

// The face: 3 x 2 pixels, rows from the top.
extern const tv::component::Bitmap kFace;
tv::component::Module& TheModule();

}  // namespace probe

#endif
