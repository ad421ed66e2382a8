#include "host/devices/flytec_session.h"

#include <cstdio>

#include "host/devices/control_call.h"
#include "host/files/store_text.h"
#include "trackvault/trackvault.h"

namespace tavrel {
namespace {

using tv::component::Variant;

// The flight list carries the year in two digits.
constexpr int32_t kCentury = 2000;

// Receiving of a track: the line feeds received so far; (0, 0) ends it.
void OnReceiving(void* user, int32_t, const TvVariant* args, int32_t argCount) {
  if (argCount != 2 || (args[0].lVal == 0 && args[1].lVal == 0)) return;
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

}  // namespace

bool OpenFlytec(TvControl* c, int16_t port, std::string* error) {
  bool opened = false;
  if (!CallBool(c, "OpenPort", {Variant(port).value()}, &opened, error)) return false;
  if (!opened) return *error = "cannot open the serial port", false;
  bool ok = false;
  const int32_t id = CallLong(c, "GetDeviceID", error, &ok);
  if (ok && id == 0) *error = "no answer from the instrument";
  if (!ok || id == 0) CloseFlytec(c);
  return ok && id != 0;
}

void CloseFlytec(TvControl* c) {
  std::string ignored;
  CallMethod(c, "ClosePort", {}, nullptr, &ignored);
}

bool ListFlytecFlights(TvControl* c, std::vector<FlytecFlight>* flights, std::string* error) {
  bool read = false;
  if (!CallBool(c, "downloadFlightList", {}, &read, error)) return false;
  if (!read) return *error = "cannot read the flight list", false;
  bool ok = false;
  const int32_t count = CallLong(c, "getFlightCount", error, &ok);
  if (!ok) return false;
  flights->clear();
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
    flights->push_back({no, kCentury + f[0], f[1], f[2], {f[3], f[4], f[5]}, {f[6], f[7], f[8]}});
  }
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
                          std::string* error) {
  uint32_t cookie = 0;
  if (ControlAdvise(c, OnReceiving, &progress, &cookie) != TV_S_OK) {
    *error = std::string("the control takes no event sink: ") + ComponentLastError();
    return false;
  }
  bool fixes = false;
  const bool ok =
      flight < 0 ? CallBool(c, "downloadTrack", {}, &fixes, error)
                 : CallBool(c, "downloadSpecifiedTrack", {Variant(flight).value()}, &fixes, error);
  progress.Finish();
  ControlUnadvise(c, cookie);
  if (ok && !fixes) {
    *error = flight < 0 ? std::string("the instrument sent no fixes of its current flight")
                        : "the instrument sent no fixes of flight " + std::to_string(flight);
  }
  return ok && fixes;
}

bool StoreFlytecTrack(TvControl* c, int32_t* fixes, std::string* error) {
  return StoreControlTrack(c, "Flytec", "the flight holds no fixes", "fixes", fixes, error);
}

bool StoreFlytecWaypoints(TvControl* c, std::string* error) {
  bool read = false;
  if (!CallBool(c, "downloadWaypoint", {}, &read, error)) return false;
  if (!read) return *error = "cannot read the waypoint list", false;
  bool ok = false;
  const int32_t count = CallLong(c, "getWaypointCount", error, &ok);
  if (!ok) return false;
  DeleteTrackAll_TVTK();
  DeleteWaypointAll_TVTK();
  if (count > 0) AddWaypointBuffer_TVTK(count);
  if (GetWaypointCount_TVTK() != count) {
    return *error = "cannot hold " + std::to_string(count) + " waypoints", false;
  }
  for (int32_t dno = 0; dno < count; ++dno) {
    OleStr id = nullptr, comment = nullptr;
    double lat = 0, lon = 0, alt = 0;
    const bool called =
        CallMethod(c, "getWaypointData",
                   {Variant(dno).value(), Variant(&id).value(), Variant(&comment).value(),
                    Variant(&lat).value(), Variant(&lon).value(), Variant(&alt).value()},
                   nullptr, error);
    const std::string name = StoreText(Trimmed(tv::component::Utf8Of(id)), kNameBytes);
    const std::string note = StoreText(tv::component::Utf8Of(comment), kCommentBytes);
    OleStrFree(id);
    OleStrFree(comment);
    if (!called) return false;
    SetWaypointData_TVTK(dno, name.c_str(), note.c_str(), lat, lon, alt, 0, 0, 0, 0);
  }
  return true;
}

bool UploadFlytecWaypoints(TvControl* c, int32_t* sent, std::string* error) {
  const int32_t count = GetWaypointCount_TVTK();
  *sent = 0;
  for (int32_t i = 0; i < count; ++i) {
    OleStr id = nullptr, comment = nullptr;
    GetWaypointID_TVTK(i, &id);
    GetWaypointComment_TVTK(i, &comment);
    double lat = 0, lon = 0, alt = 0;
    GetWaypointPosition_TVTK(i, &lat, &lon, &alt);
    bool written = false;
    const bool called = CallBool(c, "uploadWaypoint",
                                 {Variant(&id).value(), Variant(&comment).value(),
                                  Variant(lat).value(), Variant(lon).value(), Variant(alt).value()},
                                 &written, error);
    const std::string name = tv::component::Utf8Of(id);
    OleStrFree(id);
    OleStrFree(comment);
    if (!called) return false;
    if (!written) return *error = "cannot send the waypoint '" + name + "'", false;
    ++*sent;
  }
  return true;
}

}  // namespace tavrel
