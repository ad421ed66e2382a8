// The Loggerlink control classes, for the server library and for C++ hosts
// that use the control class directly.
#ifndef LOGGERLINK_LOGGERLINK_CTRL_H
#define LOGGERLINK_LOGGERLINK_CTRL_H

#include <cstdint>
#include <functional>
#include <memory>

#include "component/server.h"
#include "loggerlink/loggerlink.h"

namespace tv::loggerlink {

class SkyTraqLogger;

// The control: a thin layer of Automation types over the one SkyTraqLogger
// it owns, which fires Receiving through the control during downloads.
class CLoggerlinkCtrl : public tv::component::Object {
 public:
  using VariantBool = tv::component::VariantBool;
  // Makes the device object with the handler of its progress; the control
  // answers without one when it returns null or throws std::bad_alloc.
  using LoggerMaker = std::function<std::unique_ptr<SkyTraqLogger>(
      std::function<void(int32_t nReceived, int32_t nTotal)> receiving)>;

  CLoggerlinkCtrl();  // a logger on the real serial ports
  explicit CLoggerlinkCtrl(const LoggerMaker& make);
  ~CLoggerlinkCtrl() override;  // closes the port

  static const TvClassInfo& Info();
  const TvClassInfo& ClassInfo() const override { return Info(); }
  const tv::component::Interface* Dispatch() const override;
  const tv::component::Interface* Events() const override;
  // Copies the 31 x 31 face unscaled to the top-left corner of the area.
  void Draw(cairo_t* cr, int32_t x, int32_t y, int32_t width, int32_t height) override;

  // ---- _DLoggerlink, in DISPID order (see loggerlink.h) ----
  VariantBool OpenPort(int16_t port, int32_t baudrate);
  VariantBool ClosePort();
  int32_t GetDeviceID();
  int32_t eraseTrackData();
  int32_t readApproximateTrackCount();
  int32_t download();
  int32_t downloadSectorBySector();
  int32_t getTrackCount();
  int32_t getPoiCount();
  int32_t getPoiDataNumber(int32_t pno);
  void getTrackData(int32_t dno, double* lat, double* lon, double* alt, int32_t* ts);
  VariantBool ResetBaudrate(int16_t port);
  OleStr getTrackNameStr(int32_t dno);
  OleStr getPoiNameStr(int32_t pno);
  // Sectors the last download set out to read, and how many of them, from
  // the first on, arrived whole and were decoded.
  int32_t getSectorsAsked();
  int32_t getSectorsWhole();

  // The device object; null when it could not be made.
  SkyTraqLogger* logger() const { return logger_.get(); }

 private:
  std::unique_ptr<SkyTraqLogger> logger_;
};

// The control's property page: a placeholder text, nothing to edit.
class CLoggerlinkPropPage : public tv::component::PropertyPage {
 public:
  CLoggerlinkPropPage() : PropertyPage(Info(), kPlaceholder) {}
  static const TvClassInfo& Info();
  static constexpr const char* kPlaceholder = "Loggerlink Control has no properties to edit.";
};

// The classes of libloggerlink.so, their factories and registration data.
tv::component::Module& LoggerlinkModule();
// Bitmap resource 201: the control's 31 x 31 face.
const tv::component::Bitmap& LoggerlinkFace();

}  // namespace tv::loggerlink

#endif
