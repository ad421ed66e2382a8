// A Flytec flight instrument on a serial port: the $PBR sentence protocol,
// the flight list, the download of a flight as an IGC text through a
// temporary file, and the instrument's waypoints.
//
// Every transfer has one shape: the host writes one request sentence, waits
// kRequestSettleMs, then reads the answer in fixed-size blocks until a block
// falls short, which happens when the instrument pauses for longer than a
// block's read timeout (10 ms a byte + 200 ms). Answers are neither
// acknowledged nor checked. Every call blocks the calling thread until it
// is done.
#ifndef VARIOPORT_FLYTEC_DEVICE_H
#define VARIOPORT_FLYTEC_DEVICE_H

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "flytec_flight_list.h"
#include "flytec_track.h"
#include "flytec_waypoint.h"
#include "tvserial/serial_port.h"
#include "varioport/varioport.h"

namespace tv::varioport {

// The instrument talks at this speed (bits per second), 8-N-1, and holds the
// host's output with XON/XOFF.
inline constexpr int32_t kFlytecBaud = VARIOPORT_BAUD;

// Progress of a track download: the line feeds received so far, and 0.
// Fired after every block read, and once more with (0, 0) at the end.
using ReceivingHandler = std::function<void(int32_t nReceived, int32_t nTotal)>;

class FlytecDevice : public tvserial::SerialPort {
 public:
  explicit FlytecDevice(ReceivingHandler receiving = {},
                        tvserial::SerialEnv env = tvserial::RealSerialEnv());
  ~FlytecDevice() override;  // closes the port

  void SetReceiving(ReceivingHandler receiving) { receiving_ = std::move(receiving); }

  // ---- Connection and sentences ----
  // Closes any connection, then opens port number `port` at kFlytecBaud with
  // XON/XOFF output flow control. True when the port is open.
  bool Connect(int32_t port);
  // Sends the identify request and reads once, up to kIdentifyBlock bytes:
  // true when any byte arrived. False at once when no port is open.
  bool Identify();
  // Writes the whole sentence with one write call: true when every byte
  // was written. Input still queued from an earlier answer is dropped
  // first, so that it cannot be taken for the answer to this sentence.
  bool SendSentence(std::string_view sentence);
  // Reads blocks of `blockSize` bytes, handing the bytes of each read to
  // `sink` (also those of the last, short read, possibly none), until a
  // read returns fewer than blockSize bytes or kMaxAnswerBytes have come.
  // Returns the bytes received.
  int64_t ReadAnswer(int32_t blockSize,
                     const std::function<void(const uint8_t* data, int32_t n)>& sink);

  // ---- Flights ----
  // Reads the flight list: every whole kFlightRecordSize-byte sentence is
  // an entry; a last short block is not. False when no port is open.
  bool ReadFlightList();
  int32_t FlightCount() const { return static_cast<int32_t>(flights_.size()); }
  // The nine fields of entry `no`; false, outputs untouched, when `no` is
  // not an index of the list.
  bool FlightProp(int32_t no, int16_t* yy, int16_t* mm, int16_t* dd, int16_t* uh, int16_t* um,
                  int16_t* us, int16_t* dh, int16_t* dm, int16_t* ds) const;

  // Downloads the instrument's current flight into the file at `path` and
  // parses its track. True when the track holds at least one fix; false
  // when no port is open, or the file cannot be written or read back.
  bool DownloadTrack(const char* path);
  // The same for flight number `no` (0 to kMaxFlightNumber; others fail
  // without sending).
  bool DownloadSpecifiedTrack(int32_t no, const char* path);
  int32_t FixCount() const { return static_cast<int32_t>(fixes_.size()); }
  // Fix `dno`: degrees, degrees, metres, Unix UTC seconds. False, outputs
  // untouched, when `dno` is not an index of the track.
  bool FixData(int32_t dno, double* latitude, double* longitude, double* altitude,
               int32_t* ts) const;
  const std::vector<TrackFix>& Fixes() const { return fixes_; }
  // The UTC time of the first fix in asctime's form, ending with a line
  // feed; "" when no fix is stored.
  std::string TrackNameText() const;

  // ---- Waypoints ----
  // Reads the waypoint list through the file at `path`: each line that
  // holds a waypoint is the next entry, and the first that does not ends
  // the list. False when no port is open, or the file cannot be written or
  // read back (the list is then empty).
  bool ReadWaypoints(const char* path);
  int32_t WaypointCount() const { return static_cast<int32_t>(waypoints_.size()); }
  // The name of waypoint `index` into buffer[size]: the buffer is cleared
  // and at most size - 1 bytes are copied. False when `index` is not an
  // index of the list.
  bool WaypointName(int32_t index, char* buffer, uint32_t size) const;
  // Waypoints have no comment: clears buffer[size]. False as WaypointName.
  bool WaypointComment(int32_t index, char* buffer, uint32_t size) const;
  // Degrees, degrees, metres; false, outputs untouched, as WaypointName.
  bool WaypointPosition(int32_t index, double* latitude, double* longitude, double* altitude) const;
  const std::vector<DeviceWaypoint>& Waypoints() const { return waypoints_; }
  // Sends one waypoint (id and comment in the system code page; degrees,
  // degrees, metres). True when the whole sentence was written; false when
  // no port is open or the position cannot be sent (WaypointSentence).
  bool WriteWaypoint(const char* idText, const char* commentText, double latitude, double longitude,
                     double altitude);

  // ---- Protocol constants ----
  // Pause between a request and the first read of its answer.
  static constexpr uint32_t kRequestSettleMs = 100;
  static constexpr int32_t kIdentifyBlock = 256;
  // IGC texts and the waypoint list; a track fires Receiving after each.
  static constexpr int32_t kFileBlock = VARIOPORT_PROGRESS_BLOCK;
  // An instrument that never pauses cannot hold a transfer longer than
  // this many bytes (about 100 minutes at kFlytecBaud).
  static constexpr int64_t kMaxAnswerBytes = 32 << 20;

 private:
  // Writes the request, waits, and reads its answer into the file at `path`
  // with progress events when `progress` is set. False when no port is
  // open, the request cannot be sent, or the file cannot be written; the
  // file then says nothing.
  bool ReceiveIntoFile(std::string_view request, const char* path, bool progress);
  bool TransferTrack(std::string_view request, const char* path);
  void Progress(int64_t lineFeeds);

  ReceivingHandler receiving_;
  std::vector<FlightEntry> flights_;
  std::vector<TrackFix> fixes_;
  std::vector<DeviceWaypoint> waypoints_;
};

}  // namespace tv::varioport

#endif
