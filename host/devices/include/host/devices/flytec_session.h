// Flytec transfers driven through the Varioport control's dispatch interface
// as a script host drives them. They hand back plain fixes, waypoints and
// flight lists with how the instrument's answer ended; storing and writing
// them is host/files' part.
#ifndef TAVREL_FLYTEC_SESSION_H
#define TAVREL_FLYTEC_SESSION_H

#include <cstdint>
#include <string>
#include <vector>

#include "component/component.h"
#include "host/devices/control_call.h"
#include "host/devices/download_progress.h"
#include "host/files/flight_point.h"
#include "host/files/store_download.h"

namespace tavrel {

// One entry of the instrument's flight list.
struct FlytecFlight {
  int32_t number;               // its place in the list, from 0
  int32_t year, month, day;     // year with its century
  int16_t first[3], second[3];  // the entry's two times: hours, minutes, seconds
};

// Opens port `port` and asks the instrument to identify itself: false with
// a one-line reason when the port cannot be opened or nothing answers (the
// port is then closed again). ClosePort (control_call.h) closes it.
bool OpenFlytec(TvControl* control, int16_t port, std::string* error);

// Reads the flight list. A list the instrument cut or overfilled is a
// failure, *flights holding the entries that came.
bool ListFlytecFlights(TvControl* control, std::vector<FlytecFlight>* flights, TransferEnd* end,
                       std::string* error);
// "0  2019-05-12  09:00:00  00:30:00": number, ISO date, the two times.
std::string FlightLine(const FlytecFlight& flight);

// Downloads flight `flight` of the list, or the instrument's current flight
// when it is -1, reporting the lines received to `progress`. A track the
// instrument cut is a failure, *fixes holding the fixes that came (segment 1,
// UTC times).
bool DownloadFlytecFlight(TvControl* control, int32_t flight, DownloadProgress& progress,
                          std::vector<FlightPoint>* fixes, TransferEnd* end, std::string* error);

// Reads the instrument's waypoints (names without the instrument's padding).
// A list the instrument cut is a failure, *waypoints holding those that came.
bool DownloadFlytecWaypoints(TvControl* control, std::vector<WaypointRecord>* waypoints,
                             TransferEnd* end, std::string* error);
// Sends each waypoint to the instrument (its id and comment joined as the
// instrument's name); *sent receives how many went.
bool UploadFlytecWaypoints(TvControl* control, const std::vector<WaypointRecord>& waypoints,
                           int32_t* sent, std::string* error);

}  // namespace tavrel

#endif
