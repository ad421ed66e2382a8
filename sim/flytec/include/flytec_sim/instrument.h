// What the simulated Flytec instrument keeps and answers, apart from the
// wire: its flights (each kept as the IGC text it sends), its waypoints,
// the waypoint sentences it received, and the answer to each sentence.
#ifndef FLYTEC_SIM_INSTRUMENT_H
#define FLYTEC_SIM_INSTRUMENT_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace flytec_sim {

// One flight in the instrument's memory.
struct SimFlight {
  std::string igc;          // the IGC text sent for it, CR LF line ends
  int32_t day = 0;          // date of the first fix, as its date line says
  int32_t month = 0;        //
  int32_t year = 0;         // two digits
  int32_t startSecond = 0;  // time of day of the first fix, UTC seconds
  int32_t seconds = 0;      // from the first fix to the last
  int32_t fixes = 0;        // B records
};

// Makes the flight of an IGC file's text as the instrument would have
// recorded it: its first date line (either form), and its B records cut to
// the 35 bytes of time, position, validity and the two altitudes (shorter B
// records are left out), between an A record, a flight recorder header and
// a G record.
SimFlight MakeFlight(std::string_view igcText);
// The flight of an IGC file; false when the file cannot be read.
bool LoadFlight(const std::string& path, SimFlight* out);

// One stored waypoint.
struct SimWaypoint {
  std::string name;      // as received: an upload pads it to 17 characters
  double latitude = 0;   // degrees, north positive
  double longitude = 0;  // degrees, east positive
  int32_t altitude = 0;  // metres
};

// A waypoint sentence the instrument received.
struct Upload {
  std::string sentence;  // from "$" to the checksum's digits
  bool checksumOk = false;
};

// "$", body, "*", the exclusive-or of the body's bytes in two upper-case
// hexadecimal digits, CR LF.
std::string WithChecksum(std::string_view body);

class Instrument {
 public:
  Instrument(std::vector<SimFlight> flights, std::vector<SimWaypoint> waypoints);

  // The answer to one received sentence (from "$" to its last byte before
  // the line end), "" for none. A sentence whose checksum does not match
  // gets no answer; a waypoint sentence is recorded either way, and stored
  // when its checksum matches.
  std::string Handle(std::string_view sentence);

  // The answers to each request.
  std::string Identity() const;
  std::string FlightList() const;
  // The IGC text of flight `no` of the list ("" when there is none).
  std::string Flight(int32_t no) const;
  std::string WaypointList() const;

  const std::vector<SimFlight>& flights() const { return flights_; }
  const std::vector<SimWaypoint>& waypoints() const { return waypoints_; }
  const std::vector<Upload>& uploads() const { return uploads_; }

 private:
  void Store(std::string_view sentence);

  std::vector<SimFlight> flights_;
  std::vector<SimWaypoint> waypoints_;
  std::vector<Upload> uploads_;
};

}  // namespace flytec_sim

#endif
