// The Varioport control's methods: each forwards to the FlytecDevice and
// converts its result to an Automation type; the transfers pass through the
// control's temporary file.
#include "control/varioport_ctrl.h"

#include <unistd.h>

#include <climits>
#include <new>
#include <utility>

namespace tv::varioport {
namespace {

using tv::component::ToVariantBool;
using VariantBool = tv::component::VariantBool;

// Prefix of the control's temporary file name.
constexpr char kTempPrefix[] = "nme";
// The text buffers of waypoint names and upload strings, in bytes (127
// bytes of text and the terminator).
constexpr uint32_t kTextBufferSize = 128;
// The About dialog: icon resource 1, 260 x 55 dialog units, a 9-point font.
constexpr int32_t kAboutIcon = 1;
constexpr int32_t kAboutWidth = 260;
constexpr int32_t kAboutHeight = 55;
constexpr int32_t kAboutFontPoints = 9;

// Wraps OleStrFromAnsi and turns a null result into std::bad_alloc, so callers never receive or
// hand back a null string.
OleStr NewText(const char* text, uint32_t maxBytes) {
  OleStr s = OleStrFromAnsi(text, maxBytes);
  if (!s) throw std::bad_alloc();
  return s;
}

// Frees the string *out holds and gives it `text`.
void ReplaceText(OleStr* out, const char* text, uint32_t maxBytes) {
  // A null out-pointer leaves nothing to fill. The new string is made before the old one is freed,
  // so when NewText throws, *out keeps its old string.
  if (!out) return;
  OleStr s = NewText(text, maxBytes);
  OleStrFree(*out);
  *out = s;
}

std::unique_ptr<FlytecDevice> MakeFlytecDevice(ReceivingHandler receiving) {
  return std::make_unique<FlytecDevice>(std::move(receiving));
}

// Creates a new, empty, uniquely named file for the control's transfers;
// "" when none can be made.
std::string MakeTempFile() {
  // Only the path is kept: the descriptor is closed at once, the file stays on disk for the
  // transfers, and the destructor unlinks it.
  char path[PATH_MAX] = {};
  const int fd = PlatformTempFile(nullptr, kTempPrefix, path, sizeof path);
  if (fd < 0) return std::string();
  ::close(fd);
  return path;
}

}  // namespace

CVarioportCtrl::CVarioportCtrl() : CVarioportCtrl(MakeFlytecDevice) {}

// tempPath_ is made in the initializer, and the device afterwards, with a handler that fires
// Receiving on this control, so the device must not outlive it. Only std::bad_alloc is caught. A
// maker returning null also leaves device_ empty, and every method below checks device_ first.
CVarioportCtrl::CVarioportCtrl(const DeviceMaker& make) : tempPath_(MakeTempFile()) {
  try {
    device_ = make([this](int32_t nReceived, int32_t nTotal) {
      Fire(VARIOPORT_DISPID_Receiving, nReceived, nTotal);
    });
  } catch (const std::bad_alloc&) {
    device_.reset();  // the methods answer as without a device
  }
}

// The device, whose handler points back at this control, is destroyed first, and the file is
// removed after it.
CVarioportCtrl::~CVarioportCtrl() {
  device_.reset();  // closes the port
  if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
}

// Width and height are ignored: the face is always drawn at its own size from (x, y).
void CVarioportCtrl::Draw(cairo_t* cr, int32_t x, int32_t y, int32_t, int32_t) {
  tv::component::PaintBitmap(cr, VarioportFace(), x, y);
}

// Connect closes any earlier connection first, so calling OpenPort again moves to the new port.
// Without a device the result is false.
VariantBool CVarioportCtrl::OpenPort(int16_t port) {
  return ToVariantBool(device_ && device_->Connect(port));
}

void CVarioportCtrl::ClosePort() {
  if (device_) device_->Port().Close();
}

// Identify's result as the integer 1 or 0; also 0 when there is no device.
int32_t CVarioportCtrl::GetDeviceID() {
  return device_ && device_->Identify() ? 1 : 0;
}

// Each download goes through tempPath_, which is "" when the file could not be made.
VariantBool CVarioportCtrl::downloadTrack() {
  return ToVariantBool(device_ && device_->DownloadTrack(tempPath_.c_str()));
}

int32_t CVarioportCtrl::getTrackCount() {
  return device_ ? device_->FixCount() : 0;
}

// Without a device or a fix the name is "". The string is made from the text's size in bytes.
OleStr CVarioportCtrl::getTrackNameStr() {
  const std::string name = device_ ? device_->TrackNameText() : std::string();
  return NewText(name.c_str(), static_cast<uint32_t>(name.size()));
}

VariantBool CVarioportCtrl::getTrackData(int32_t dno, double* lat, double* lon, double* alt,
                                         int32_t* ts) {
  return ToVariantBool(device_ && device_->FixData(dno, lat, lon, alt, ts));
}

VariantBool CVarioportCtrl::downloadWaypoint() {
  return ToVariantBool(device_ && device_->ReadWaypoints(tempPath_.c_str()));
}

int32_t CVarioportCtrl::getWaypointCount() {
  return device_ ? device_->WaypointCount() : 0;
}

// Both buffers start zero-filled, so anything the device leaves unwritten reads as empty text. *id
// and *comment get their new strings only after the name, comment and position have all been read.
VariantBool CVarioportCtrl::getWaypointData(int32_t dno, OleStr* id, OleStr* comment, double* lat,
                                            double* lon, double* alt) {
  if (!device_) return VariantBool::False;
  char name[kTextBufferSize] = {};
  char note[kTextBufferSize] = {};
  device_->WaypointName(dno, name, kTextBufferSize);
  device_->WaypointComment(dno, note, kTextBufferSize);
  device_->WaypointPosition(dno, lat, lon, alt);
  ReplaceText(id, name, kTextBufferSize);
  ReplaceText(comment, note, kTextBufferSize);
  return VariantBool::True;
}

// A null id or comment, or a null string inside one, becomes "". AnsiOf cuts each text to 127
// bytes without splitting a character, before the device builds its sentence.
VariantBool CVarioportCtrl::uploadWaypoint(OleStr* id, OleStr* comment, double lat, double lon,
                                           double alt) {
  if (!device_) return VariantBool::False;
  char idText[kTextBufferSize] = {};
  char commentText[kTextBufferSize] = {};
  AnsiOf(id ? *id : nullptr, idText, kTextBufferSize);
  AnsiOf(comment ? *comment : nullptr, commentText, kTextBufferSize);
  return ToVariantBool(device_->WriteWaypoint(idText, commentText, lat, lon, alt));
}

int32_t CVarioportCtrl::getFlightCount() {
  return device_ ? device_->FlightCount() : 0;
}

VariantBool CVarioportCtrl::getFlightProp(int32_t no, int16_t* yy, int16_t* mm, int16_t* dd,
                                          int16_t* uh, int16_t* um, int16_t* us, int16_t* dh,
                                          int16_t* dm, int16_t* ds) {
  return ToVariantBool(device_ && device_->FlightProp(no, yy, mm, dd, uh, um, us, dh, dm, ds));
}

VariantBool CVarioportCtrl::downloadFlightList() {
  return ToVariantBool(device_ && device_->ReadFlightList());
}

VariantBool CVarioportCtrl::downloadSpecifiedTrack(int32_t no) {
  return ToVariantBool(device_ && device_->DownloadSpecifiedTrack(no, tempPath_.c_str()));
}

// Without a device the answer is VARIOPORT_ANSWER_NONE, the same as before any request.
int32_t CVarioportCtrl::getAnswerState() {
  return device_ ? device_->AnswerState() : VARIOPORT_ANSWER_NONE;
}

void CVarioportCtrl::AboutBox() {
  const TvDialog about = {kAboutTitle,  kAboutText,      "OK", kAboutIcon, kAboutWidth,
                          kAboutHeight, kAboutFontPoints};
  ComponentShowDialog(&about);
}

}  // namespace tv::varioport
