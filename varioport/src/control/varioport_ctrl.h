// The Varioport control classes, for the server library and for C++ hosts
// that use the control class directly.
#ifndef VARIOPORT_VARIOPORT_CTRL_H
#define VARIOPORT_VARIOPORT_CTRL_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "component/server.h"
#include "flytec_device.h"
#include "varioport/varioport.h"

namespace tv::varioport {

// The control: a thin layer of Automation types over the one FlytecDevice it
// owns, which fires Receiving through the control while a track arrives,
// and over the temporary file every transfer passes through.
class CVarioportCtrl : public tv::component::Object {
 public:
  using VariantBool = tv::component::VariantBool;
  // Makes the device object with the handler of its progress; the control
  // answers without one when it returns null or throws std::bad_alloc.
  using DeviceMaker = std::function<std::unique_ptr<FlytecDevice>(ReceivingHandler receiving)>;

  CVarioportCtrl();  // a device on the real serial ports
  explicit CVarioportCtrl(const DeviceMaker& make);
  ~CVarioportCtrl() override;  // closes the port, removes the temporary file

  static const TvClassInfo& Info();
  const TvClassInfo& ClassInfo() const override { return Info(); }
  const tv::component::Interface* Dispatch() const override;
  const tv::component::Interface* Events() const override;
  // Copies the 31 x 31 face unscaled to the top-left corner of the area.
  void Draw(cairo_t* cr, int32_t x, int32_t y, int32_t width, int32_t height) override;

  // ---- _DVarioport, in DISPID order (see varioport.h) ----
  VariantBool OpenPort(int16_t port);
  void ClosePort();
  int32_t GetDeviceID();
  VariantBool downloadTrack();
  int32_t getTrackCount();
  OleStr getTrackNameStr();
  VariantBool getTrackData(int32_t dno, double* lat, double* lon, double* alt, int32_t* ts);
  VariantBool downloadWaypoint();
  int32_t getWaypointCount();
  VariantBool getWaypointData(int32_t dno, OleStr* id, OleStr* comment, double* lat, double* lon,
                              double* alt);
  VariantBool uploadWaypoint(OleStr* id, OleStr* comment, double lat, double lon, double alt);
  int32_t getFlightCount();
  VariantBool getFlightProp(int32_t no, int16_t* yy, int16_t* mm, int16_t* dd, int16_t* uh,
                            int16_t* um, int16_t* us, int16_t* dh, int16_t* dm, int16_t* ds);
  VariantBool downloadFlightList();
  VariantBool downloadSpecifiedTrack(int32_t no);
  int32_t getAnswerState();
  void AboutBox();

  // The device object; null when it could not be made.
  FlytecDevice* device() const { return device_.get(); }
  // The path of the temporary file; "" when it could not be made (every
  // transfer then fails).
  const std::string& tempPath() const { return tempPath_; }

  // The About dialog's texts.
  static constexpr const char* kAboutTitle = "About Varioport Control";
  static constexpr const char* kAboutText =
      "Varioport Control, Version 1.1\n"
      "Flights and waypoints of Flytec instruments";

 private:
  std::unique_ptr<FlytecDevice> device_;
  std::string tempPath_;
};

// The control's property page: a placeholder text, nothing to edit.
class CVarioportPropPage : public tv::component::PropertyPage {
 public:
  CVarioportPropPage() : PropertyPage(Info(), kPlaceholder) {}
  static const TvClassInfo& Info();
  static constexpr const char* kPlaceholder = "Varioport Control has no properties to edit.";
};

// The classes of libvarioport.so, their factories and registration data.
tv::component::Module& VarioportModule();
// Bitmap resource 201: the control's 31 x 31 face.
const tv::component::Bitmap& VarioportFace();

// The text of an owned string in the ANSI code page, into the zero-filled
// buffer out[size]: at most size - 1 bytes, never part of a character; a
// character the code page lacks becomes "?". Null gives "".
void AnsiOf(OleStr text, char* out, size_t size);

}  // namespace tv::varioport

#endif
