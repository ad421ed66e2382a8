// The simulated Flytec instrument on a pseudo-terminal: a host opens the
// terminal's device as its serial port. The instrument talks at kSimBaud
// only (what the host sends at another speed is noise to it), answers each
// sentence as Instrument says, sends no faster than the wire carries
// (10 bits a byte), stops sending while the host holds it with XOFF, and
// misbehaves on request.
#ifndef FLYTEC_SIM_FLYTEC_SIM_H
#define FLYTEC_SIM_FLYTEC_SIM_H

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "flytec_sim/instrument.h"
#include "sim_pty/pty_device.h"

namespace flytec_sim {

inline constexpr int32_t kSimBaud = 57600;
inline constexpr uint8_t kXon = 0x11;
inline constexpr uint8_t kXoff = 0x13;

// The ways the instrument can be told to misbehave; each applies to every
// answer.
struct Misbehaviour {
  bool silent = false;    // hears, never answers
  int64_t cutAfter = -1;  // sends only this many bytes of an answer; -1 all
  int64_t pauseAt = -1;   // stops before this byte of an answer ...
  uint32_t pauseMs = 0;   // ... for this long
  // After storing an uploaded waypoint it holds the host with XOFF for this
  // long, as an instrument busy writing its memory.
  uint32_t busyMs = 0;
  // Never ends an answer: sends it again and again until the host sends a
  // new sentence (looked for after each round), then floods that answer.
  bool flood = false;
  // Ends its answer to the identify request with XOFF and never sends XON,
  // so the host's output stays held.
  bool xoffAfterIdentify = false;
};

struct SimConfig {
  std::vector<SimFlight> flights;  // the newest first: $PBRIGC sends flight 0
  std::vector<SimWaypoint> waypoints;
  Misbehaviour misbehave;
  bool paced = true;  // false: answers go as fast as the host reads them
};

class FlytecSim {
 public:
  explicit FlytecSim(SimConfig config);
  ~FlytecSim();
  FlytecSim(const FlytecSim&) = delete;
  FlytecSim& operator=(const FlytecSim&) = delete;

  // Opens the pseudo-terminal. False, with a one-line reason in `error`,
  // when it cannot.
  bool Open(std::string* error);
  // The device a host opens as its serial port.
  const std::string& device() const { return pty_.device(); }

  // Serves the host until Stop() is called, or until `watchFd` (when not -1)
  // reaches its end or fails.
  void Serve(int watchFd = -1);
  // Makes Serve return soon; callable from any thread.
  void Stop();

  // What the instrument has received and keeps; callable from any thread.
  std::vector<Upload> Uploads() const;
  std::vector<SimWaypoint> Waypoints() const;
  // Bytes the host sent while the instrument held it with XOFF.
  int64_t HeldBytes() const { return held_.load(); }

 private:
  // The speed the host's port is set to, baud (0 when unknown).
  int32_t PortBaud() const;
  // Answers every whole sentence received so far; false when serving is to end.
  bool AnswerSentences();
  // Sends an answer as the misbehaviour allows; false when serving is to end.
  bool SendAnswer(const std::string& answer);
  // Sends one round of an answer, cut or paused as the misbehaviour says.
  bool SendRound(const std::string& answer);
  // Sends bytes paced at kSimBaud (unless unpaced), waiting while the host
  // holds its XOFF; false when serving is to end.
  bool Send(const uint8_t* data, size_t n);
  // Holds the host with XOFF for `ms` milliseconds, then releases it.
  bool Hold(uint32_t ms);
  // Writes bytes as the terminal takes them; those it takes for none for a
  // second are lost. False when serving is to end.
  bool Write(const uint8_t* data, size_t n);
  // Takes the host's bytes until the monotonic time `deadlineNs`; false
  // when serving is to end.
  bool Pump(int64_t deadlineNs);
  // Reads what the host sent; false when the terminal failed.
  void Receive();

  Instrument instrument_;
  Misbehaviour misbehave_;
  bool paced_;
  mutable std::mutex mutex_;  // guards instrument_ against the getters
  sim::PtyDevice pty_;
  std::string heard_;            // received sentences not yet answered
  size_t unfinished_ = 0;        // bytes of heard_ after its last line feed
  bool hostHolds_ = false;       // the host sent XOFF
  int64_t holdingSinceNs_ = -1;  // the instrument holds the host since then
  std::atomic<int64_t> held_{0};
};

}  // namespace flytec_sim

#endif
