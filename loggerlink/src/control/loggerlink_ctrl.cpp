// The Loggerlink control's methods: each forwards to the SkyTraqLogger and
// converts its result to an Automation type.
#include "control/loggerlink_ctrl.h"

#include <new>
#include <utility>

#include "log_decode.h"
#include "skytraq_logger.h"

namespace tv::loggerlink {
namespace {

using tv::component::ToVariantBool;
using VariantBool = tv::component::VariantBool;

// The text buffer the name methods fill, in bytes (the 25-character time
// text and its terminator fit).
constexpr int32_t kNameBufferSize = 32;
// What the name methods answer without a device object.
constexpr char kNoDeviceText[] = "ERROR";

// A null conversion is treated as running out of memory and thrown, so callers never return a null
// string.
OleStr NewText(const char* text, uint32_t maxBytes) {
  OleStr s = OleStrFromAnsi(text, maxBytes);
  if (!s) throw std::bad_alloc();
  return s;
}

std::unique_ptr<SkyTraqLogger> MakeSkyTraqLogger(std::function<void(int32_t, int32_t)> receiving) {
  return std::make_unique<SkyTraqLogger>(std::move(receiving));
}

}  // namespace

// Delegates to the maker constructor with the default maker, so both constructors share one path.
CLoggerlinkCtrl::CLoggerlinkCtrl() : CLoggerlinkCtrl(MakeSkyTraqLogger) {}

CLoggerlinkCtrl::CLoggerlinkCtrl(const LoggerMaker& make) {
  try {
    // The handler captures this, so every progress report fires Receiving on this control. The
    // logger is a member and so never outlives the control.
    logger_ = make([this](int32_t nReceived, int32_t nTotal) {
      Fire(LOGGERLINK_DISPID_Receiving, nReceived, nTotal);
    });
  } catch (const std::bad_alloc&) {
    // Leaves logger_ null, which each method checks before using it.
    logger_.reset();  // the methods answer as without a device
  }
}

CLoggerlinkCtrl::~CLoggerlinkCtrl() = default;  // the logger closes its port

void CLoggerlinkCtrl::Draw(cairo_t* cr, int32_t x, int32_t y, int32_t, int32_t) {
  // Width and height are ignored.
  tv::component::PaintBitmap(cr, LoggerlinkFace(), x, y);
}

VariantBool CLoggerlinkCtrl::OpenPort(int16_t port, int32_t baudrate) {
  // The && short-circuits, so without a logger the answer is false and nothing is called.
  return ToVariantBool(logger_ && logger_->Connect(port, baudrate));
}

VariantBool CLoggerlinkCtrl::ClosePort() {
  return ToVariantBool(logger_ && logger_->Port().Close());
}

int32_t CLoggerlinkCtrl::GetDeviceID() {
  // Without a logger the answer is 0, which differs from 128 and from every error code.
  return logger_ ? logger_->Identify() : 0;
}

int32_t CLoggerlinkCtrl::eraseTrackData() {
  return logger_ ? logger_->EraseLog() : 0;
}

int32_t CLoggerlinkCtrl::readApproximateTrackCount() {
  return logger_ ? logger_->ApproximatePointCount() : 0;
}

int32_t CLoggerlinkCtrl::download() {
  return logger_ ? logger_->ReadLog() : 0;
}

int32_t CLoggerlinkCtrl::downloadSectorBySector() {
  return logger_ ? logger_->ReadLogBySector() : 0;
}

int32_t CLoggerlinkCtrl::getTrackCount() {
  return logger_ ? logger_->PointCount() : 0;
}

int32_t CLoggerlinkCtrl::getPoiCount() {
  return logger_ ? logger_->PoiCount() : 0;
}

int32_t CLoggerlinkCtrl::getPoiDataNumber(int32_t pno) {
  return logger_ ? PoiIndex(logger_->Log(), pno) : 0;
}

void CLoggerlinkCtrl::getTrackData(int32_t dno, double* lat, double* lon, double* alt,
                                   int32_t* ts) {
  // Without a logger the outputs are left exactly as the caller passed them.
  if (logger_) PointData(logger_->Log(), dno, lat, lon, alt, ts);
}

VariantBool CLoggerlinkCtrl::ResetBaudrate(int16_t port) {
  return ToVariantBool(logger_ && logger_->ResetBaudrate(port));
}

OleStr CLoggerlinkCtrl::getTrackNameStr(int32_t dno) {
  // sizeof counts the terminator, so the whole of kNoDeviceText is converted.
  if (!logger_) return NewText(kNoDeviceText, sizeof kNoDeviceText);
  // Zero-filled, so the text is empty if nothing is written into it.
  char name[kNameBufferSize] = {};
  TrackName(logger_->Log(), dno, name, kNameBufferSize);
  // At most kNameBufferSize bytes are converted, which bounds the string.
  return NewText(name, kNameBufferSize);
}

OleStr CLoggerlinkCtrl::getPoiNameStr(int32_t pno) {
  if (!logger_) return NewText(kNoDeviceText, sizeof kNoDeviceText);
  char name[kNameBufferSize] = {};
  PoiName(logger_->Log(), pno, name, kNameBufferSize);
  return NewText(name, kNameBufferSize);
}

int32_t CLoggerlinkCtrl::getSectorsAsked() {
  // Like every counter here, this is 0 without a logger.
  return logger_ ? logger_->SectorsAsked() : 0;
}

int32_t CLoggerlinkCtrl::getSectorsWhole() {
  return logger_ ? logger_->SectorsWhole() : 0;
}

}  // namespace tv::loggerlink
