// Flytec transfers driven through the Varioport control's dispatch interface
// as a script host drives them, and the track and waypoints the host moves
// between the control and Trackvault.
#ifndef TAVREL_FLYTEC_SESSION_H
#define TAVREL_FLYTEC_SESSION_H

#include <cstdint>
#include <string>
#include <vector>

#include "component/component.h"
#include "host/devices/download_progress.h"

namespace tavrel {

// One entry of the instrument's flight list.
struct FlytecFlight {
  int32_t number;               // its place in the list, from 0
  int32_t year, month, day;     // year with its century
  int16_t first[3], second[3];  // the entry's two times: hours, minutes, seconds
};

// The flight numbers the instrument's track request carries.
inline constexpr int32_t kMaxFlytecFlight = 99;

// Opens port `port` and asks the instrument to identify itself: false with
// a one-line reason when the port cannot be opened or nothing answers (the
// port is then closed again).
bool OpenFlytec(TvControl* control, int16_t port, std::string* error);
// Closes the port.
void CloseFlytec(TvControl* control);

// Reads the flight list.
bool ListFlytecFlights(TvControl* control, std::vector<FlytecFlight>* flights, std::string* error);
// "0  2019-05-12  09:00:00  00:30:00": number, ISO date, the two times.
std::string FlightLine(const FlytecFlight& flight);

// Downloads flight `flight` of the list, or the instrument's current flight
// when it is -1, reporting the lines received to `progress`; the control
// keeps its fixes.
bool DownloadFlytecFlight(TvControl* control, int32_t flight, DownloadProgress& progress,
                          std::string* error);
// Empties the store and builds one track of the control's fixes, named by
// the date of its first fix; times in UTC. *fixes receives their number.
bool StoreFlytecTrack(TvControl* control, int32_t* fixes, std::string* error);

// Reads the instrument's waypoints into the store, which is emptied first.
bool StoreFlytecWaypoints(TvControl* control, std::string* error);
// Sends each waypoint of the store to the instrument (its id and comment
// joined as the instrument's name); *sent receives how many went.
bool UploadFlytecWaypoints(TvControl* control, int32_t* sent, std::string* error);

}  // namespace tavrel

#endif
