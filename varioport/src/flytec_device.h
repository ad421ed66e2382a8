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

// The device object holds its serial port; `receiving` hears the progress
// of every track download.
class FlytecDevice {
 public:
  explicit FlytecDevice(ReceivingHandler receiving = {},
                        tvserial::SerialEnv env = tvserial::RealSerialEnv());
  ~FlytecDevice();  // closes the port
  FlytecDevice(const FlytecDevice&) = delete;
  FlytecDevice& operator=(const FlytecDevice&) = delete;

  // The connection to the instrument: Connect opens it, Port().Close() ends
  // it.
  tvserial::SerialPort& Port() { return port_; }
  const tvserial::SerialPort& Port() const { return port_; }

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
  // read returns fewer than blockSize bytes, more than capBytes have come,
  // or AnswerTimeLimitMs(capBytes) has passed. The sink gets no byte past
  // capBytes. Returns how the answer ended (VARIOPORT_ANSWER_*).
  int32_t ReadAnswer(int32_t blockSize, int64_t capBytes,
                     const std::function<void(const uint8_t* data, int32_t n)>& sink);
  // How the last answer to a flight list, track, waypoint list or identify
  // request ended (VARIOPORT_ANSWER_*); NONE before the first and after a
  // request that could not be sent. Uploads read no answer and leave it.
  int32_t AnswerState() const { return answerState_; }

  // ---- Flights ----
  // Reads the flight list: every whole kFlightRecordSize-byte sentence is
  // an entry; a last short block is not. False when no port is open, and
  // when the answer is over its cap (the first VARIOPORT_MAX_FLIGHTS
  // entries are kept).
  bool ReadFlightList();
  int32_t FlightCount() const { return static_cast<int32_t>(flights_.size()); }
  // The nine fields of entry `no`; false, outputs untouched, when `no` is
  // not an index of the list.
  bool FlightProp(int32_t no, int16_t* yy, int16_t* mm, int16_t* dd, int16_t* uh, int16_t* um,
                  int16_t* us, int16_t* dh, int16_t* dm, int16_t* ds) const;

  // Downloads the instrument's current flight into the file at `path` and
  // parses its track from the whole lines received. True when the track
  // holds at least one fix; false when no port is open, the file cannot be
  // written or read back, or the answer is over its cap (the fixes within
  // it are kept).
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
  // Reads the waypoint list through the file at `path`: each whole line
  // that holds a waypoint is the next entry, and the first that does not
  // ends the list. False when no port is open, or the file cannot be
  // written or read back (the list is then empty), or the answer is over
  // its cap (the first VARIOPORT_MAX_WAYPOINTS entries are kept).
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
  // ---- Answer caps: the bytes each answer can hold ----
  static constexpr int64_t kFlightListCap = int64_t{VARIOPORT_MAX_FLIGHTS} * kFlightRecordSize;
  // A list line: a sentence of up to 127 characters and its line feed.
  static constexpr int64_t kMaxWaypointLineBytes = 128;
  static constexpr int64_t kWaypointListCap =
      int64_t{VARIOPORT_MAX_WAYPOINTS} * kMaxWaypointLineBytes;
  // IGC lines hold at most 76 characters before carriage return, line feed.
  static constexpr int64_t kMaxIgcLineBytes = 78;
  // Header, task, event and security lines around the fixes of a flight.
  static constexpr int64_t kIgcOtherLines = 2000;
  static constexpr int64_t kTrackCap =
      (int64_t{VARIOPORT_MAX_TRACK_FIXES} + kIgcOtherLines) * kMaxIgcLineBytes;
  // A byte on the line: start bit, 8 data bits, stop bit.
  static constexpr int64_t kBitsPerByte = 10;
  // An answer may take this many times as long as its cap takes at
  // kFlytecBaud, and kAnswerSlackMs more, for the instrument's own pauses.
  static constexpr int64_t kAnswerTimeFactor = 2;
  static constexpr int64_t kAnswerSlackMs = 30000;
  // The time an answer of up to capBytes may take, in milliseconds.
  static constexpr uint32_t AnswerTimeLimitMs(int64_t capBytes) {
    return static_cast<uint32_t>(capBytes * kBitsPerByte * 1000 / kFlytecBaud * kAnswerTimeFactor +
                                 kAnswerSlackMs);
  }

 private:
  // Writes the request, waits, and reads its answer of up to capBytes into
  // the file at `path` with progress events when `progress` is set. False
  // when no port is open, the request cannot be sent, or the file cannot be
  // written; the file then says nothing. The answer's end goes to
  // answerState_.
  bool ReceiveIntoFile(std::string_view request, const char* path, int64_t capBytes, bool progress);
  bool TransferTrack(std::string_view request, const char* path);
  void Progress(int64_t lineFeeds);

  tvserial::SerialPort port_;
  ReceivingHandler receiving_;
  int32_t answerState_ = VARIOPORT_ANSWER_NONE;
  std::vector<FlightEntry> flights_;
  std::vector<TrackFix> fixes_;
  std::vector<DeviceWaypoint> waypoints_;
};

}  // namespace tv::varioport

#endif
