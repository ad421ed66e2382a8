/*
 * Drives Flytec transfers by calling the Varioport control's methods by name. Each transfer first
 * asks the control to download, then reads the results entry by entry through pointer arguments,
 * and then asks AnswerWhole whether the answer came whole. The cancel request and the answer state
 * are checked only after the entries are read, so a cut or cancelled transfer still leaves what
 * came in the output vector. Track downloads connect OnReceiving to the control's events only for
 * the length of the download call.
 */
#include "host/devices/flytec_session.h"

#include <cstdio>

#include "host/devices/control_call.h"
#include "tv/platform.h"
#include "varioport/varioport.h"

namespace tavrel {
namespace {

using tv::component::Variant;

// The flight list carries the year in two digits.
constexpr int32_t kCentury = 2000;

// Receiving of a track: the line feeds received so far; (0, 0) ends it.
void OnReceiving(void* user, int32_t, const TvVariant* args, int32_t argCount) {
  // Events with another argument count are ignored, and so is the closing (0, 0) event, so the
  // count shown never drops back to zero at the end.
  if (argCount != 2 || (args[0].lVal == 0 && args[1].lVal == 0)) return;
  // user is the DownloadProgress that DownloadFlytecFlight passed to ControlAdvise.
  static_cast<DownloadProgress*>(user)->UpdateLines(args[0].lVal);
}

bool CallBool(TvControl* c, const char* name, std::initializer_list<TvVariant> args, bool* value,
              std::string* error) {
  Variant r;
  if (!CallMethod(c, name, args, &r, error)) return false;
  *value = r.AsBool();
  return true;
}

// The text an owned string holds, trailing spaces (the instrument pads its
// names) dropped.
std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// After a transfer: whether the instrument's answer came whole, from the
// control's own account, and whether the host's cancel request ended it.
// False with the reason in *error when it did not; `what` names the answer
// and `came` what of it arrived ("2598 fixes").
bool AnswerWhole(TvControl* c, const std::string& what, const std::string& came, TransferEnd* end,
                 std::string* error) {
  if (PlatformCancelRequested()) {
    end->interrupted = true;
    // Cancel is checked first, so a cancelled transfer reports "interrupted" whatever the answer
    // state is; the comma sets the reason and then returns false.
    return *error = "interrupted", false;
  }
  bool ok = false;
  const int32_t state = CallLong(c, "getAnswerState", error, &ok);
  if (!ok) return false;
  switch (state) {
    case VARIOPORT_ANSWER_WHOLE:
    case VARIOPORT_ANSWER_NONE:  // silence: an empty answer, judged by the caller
      return true;
    case VARIOPORT_ANSWER_CUT:
      end->cut = true;
      *error = what + " was cut: the instrument stopped inside its answer after " + came;
      return false;
    case VARIOPORT_ANSWER_OVER_CAP:
      *error = what + " is longer than it can be: the instrument did not stop sending";
      return false;
    default:
      *error = what + ": the control told an unknown answer state " + std::to_string(state);
      return false;
  }
}

}  // namespace

bool OpenFlytec(TvControl* c, int16_t port, std::string* error) {
  bool opened = false;
  if (!CallBool(c, "OpenPort", {Variant(port).value()}, &opened, error)) return false;
  // The call succeeded, but the control could not open the port, so there is nothing to close.
  if (!opened) return *error = "cannot open the serial port", false;
  bool ok = false;
  const int32_t id = CallLong(c, "GetDeviceID", error, &ok);
  // A device ID of 0 counts as no answer; the port is closed on this failure and when GetDeviceID
  // itself fails.
  if (ok && id == 0) *error = "no answer from the instrument";
  if (!ok || id == 0) ClosePort(c);
  return ok && id != 0;
}

bool ListFlytecFlights(TvControl* c, std::vector<FlytecFlight>* flights, TransferEnd* end,
                       std::string* error) {
  *end = TransferEnd{};
  flights->clear();
  // The download's own result is judged only after AnswerWhole, so a cut or cancelled list reports
  // that reason rather than "cannot read".
  bool read = false;
  if (!CallBool(c, "downloadFlightList", {}, &read, error)) return false;
  bool ok = false;
  const int32_t count = CallLong(c, "getFlightCount", error, &ok);
  if (!ok) return false;
  for (int32_t no = 0; no < count; ++no) {
    int16_t f[9] = {};
    Variant r;
    if (!CallMethod(c, "getFlightProp",
                    {Variant(no).value(), Variant(&f[0]).value(), Variant(&f[1]).value(),
                     Variant(&f[2]).value(), Variant(&f[3]).value(), Variant(&f[4]).value(),
                     Variant(&f[5]).value(), Variant(&f[6]).value(), Variant(&f[7]).value(),
                     Variant(&f[8]).value()},
                    &r, error)) {
      return false;
    }
    // f holds a two-digit year, month, day and then the two times: {19,5,12,9,0,0,0,30,0} becomes
    // 2019-05-12 09:00:00 00:30:00.
    flights->push_back({no, kCentury + f[0], f[1], f[2], {f[3], f[4], f[5]}, {f[6], f[7], f[8]}});
  }
  if (!AnswerWhole(c, "the flight list", std::to_string(count) + " flights", end, error)) {
    return false;
  }
  if (!read) return *error = "cannot read the flight list", false;
  return true;
}

std::string FlightLine(const FlytecFlight& f) {
  char line[96];
  std::snprintf(line, sizeof line, "%d  %04d-%02d-%02d  %02d:%02d:%02d  %02d:%02d:%02d", f.number,
                f.year, f.month, f.day, f.first[0], f.first[1], f.first[2], f.second[0],
                f.second[1], f.second[2]);
  return line;
}

bool DownloadFlytecFlight(TvControl* c, int32_t flight, DownloadProgress& progress,
                          std::vector<FlightPoint>* fixes, TransferEnd* end, std::string* error) {
  *end = TransferEnd{};
  fixes->clear();
  uint32_t cookie = 0;
  // The sink must be in place before the download call, because Receiving events arrive while that
  // call runs; the cookie is needed to remove it.
  if (ControlAdvise(c, OnReceiving, &progress, &cookie) != TV_S_OK) {
    *error = std::string("the control takes no event sink: ") + ComponentLastError();
    return false;
  }
  bool any = false;
  const bool ok =
      flight < 0 ? CallBool(c, "downloadTrack", {}, &any, error)
                 : CallBool(c, "downloadSpecifiedTrack", {Variant(flight).value()}, &any, error);
  // Finish and ControlUnadvise run whatever the download returned, so the progress line is ended
  // and the sink removed before any early return.
  progress.Finish();
  ControlUnadvise(c, cookie);
  const std::string which =
      flight < 0 ? std::string("its current flight") : "flight " + std::to_string(flight);
  // The fixes are read before the answer state, so a cut track still fills *fixes, and their count
  // goes into the reason.
  if (!ok || !ControlPoints(c, fixes, error) ||
      !AnswerWhole(c, "the track of " + which, std::to_string(fixes->size()) + " fixes", end,
                   error)) {
    return false;
  }
  // An empty track counts as a failure only once the answer was judged whole or silent.
  if (!any || fixes->empty()) {
    return *error = "the instrument sent no fixes of " + which, false;
  }
  return true;
}

bool DownloadFlytecWaypoints(TvControl* c, std::vector<WaypointRecord>* waypoints, TransferEnd* end,
                             std::string* error) {
  *end = TransferEnd{};
  waypoints->clear();
  bool read = false;
  if (!CallBool(c, "downloadWaypoint", {}, &read, error)) return false;
  bool ok = false;
  const int32_t count = CallLong(c, "getWaypointCount", error, &ok);
  if (!ok) return false;
  for (int32_t dno = 0; dno < count; ++dno) {
    OleStr id = nullptr, comment = nullptr;
    WaypointRecord w;
    const bool called =
        CallMethod(c, "getWaypointData",
                   {Variant(dno).value(), Variant(&id).value(), Variant(&comment).value(),
                    Variant(&w.lat).value(), Variant(&w.lon).value(), Variant(&w.alt).value()},
                   nullptr, error);
    // Both strings are converted and freed before the call's result is checked, so they are
    // released whether or not the call succeeded.
    w.id = Trimmed(tv::component::Utf8Of(id));
    w.comment = tv::component::Utf8Of(comment);
    OleStrFree(id);
    OleStrFree(comment);
    if (!called) return false;
    waypoints->push_back(std::move(w));
  }
  if (!AnswerWhole(c, "the waypoint list", std::to_string(count) + " waypoints", end, error)) {
    return false;
  }
  // As with the flight list, the download's own result comes after the answer-state check.
  if (!read) return *error = "cannot read the waypoint list", false;
  return true;
}

bool UploadFlytecWaypoints(TvControl* c, const std::vector<WaypointRecord>& waypoints,
                           int32_t* sent, std::string* error) {
  *sent = 0;
  for (const WaypointRecord& w : waypoints) {
    OleStr id = OleStrFromUtf8(w.id), comment = OleStrFromUtf8(w.comment);
    bool written = false;
    // Both strings are made before either is checked, and both are freed after the call whether or
    // not it was made.
    const bool made = id && comment;
    const bool called =
        made && CallBool(c, "uploadWaypoint",
                         {Variant(&id).value(), Variant(&comment).value(), Variant(w.lat).value(),
                          Variant(w.lon).value(), Variant(w.alt).value()},
                         &written, error);
    OleStrFree(id);
    OleStrFree(comment);
    if (!made) return *error = "out of memory", false;
    if (!called) return false;
    // Cancel is checked after each waypoint is sent, so *sent counts the waypoints that went
    // before it.
    if (PlatformCancelRequested()) return *error = "interrupted", false;
    // A waypoint the instrument refuses stops the upload, and *sent does not count it.
    if (!written) return *error = "cannot send the waypoint '" + w.id + "'", false;
    ++*sent;
  }
  return true;
}

}  // namespace tavrel
