// The SkyTraq data logger on a serial port: the binary message frame, the
// logger's commands, and the download of its log into decoded points.
//
// Every exchange is synchronous. Results are 32-bit signed: 0 or a count on
// success, or one of the frame-layer codes below, passed up unchanged.
#ifndef LOGGERLINK_SKYTRAQ_LOGGER_H
#define LOGGERLINK_SKYTRAQ_LOGGER_H

#include <cstdint>
#include <functional>

#include "log_decode.h"
#include "loggerlink/loggerlink.h"
#include "tvserial/serial_port.h"

namespace tv::loggerlink {

// Frame-layer result codes.
inline constexpr int32_t kFrameOk = 0;
// The frame could not be written completely, or no frame start (or its
// length) arrived.
inline constexpr int32_t kNoFrame = LOGGERLINK_NO_FRAME;
// The logger answered with a negative acknowledgement.
inline constexpr int32_t kNak = LOGGERLINK_NAK;
// No acknowledgement, no matching reply, or a reply that was short or
// failed its checksum.
inline constexpr int32_t kNoReply = LOGGERLINK_NO_REPLY;

// The logger is addressed at this speed (bits per second) outside a download.
inline constexpr int32_t kCommandBaud = LOGGERLINK_COMMAND_BAUD;

// Progress of a download, in units of 8 bytes (the smallest log record):
// received so far, and the most the download can bring.
using ReceivingHandler = std::function<void(int32_t nReceived, int32_t nTotal)>;

// The logger object holds its serial port; `receiving` hears the progress of
// every download.
class SkyTraqLogger {
 public:
  explicit SkyTraqLogger(ReceivingHandler receiving = {},
                         tvserial::SerialEnv env = tvserial::RealSerialEnv());
  ~SkyTraqLogger();  // closes the port
  SkyTraqLogger(const SkyTraqLogger&) = delete;
  SkyTraqLogger& operator=(const SkyTraqLogger&) = delete;

  // The connection to the logger: Connect opens it, Port().Close() ends it.
  tvserial::SerialPort& Port() { return port_; }
  const tvserial::SerialPort& Port() const { return port_; }

  // ---- Frame layer ----
  // Purges the input, then writes the payload (at most kMaxPayload bytes) as
  // one frame: 0 or kNoFrame.
  int32_t SendFrame(const uint8_t* payload, int32_t n);
  // Reads the next frame and stores its first l payload bytes: 0, kNoFrame
  // (no start sequence or no length), or kNoReply (payload shorter than l,
  // cut short, or a checksum that does not match; the buffer is then left
  // as it was).
  int32_t ReceiveFrame(uint8_t* buffer, int32_t l);
  // Waits for the acknowledgement of message `id`, over at most three
  // frames: 0, kNak or kNoReply.
  int32_t WaitAck(uint8_t id);
  // SendFrame, then WaitAck(id): 0, kNoFrame, kNak or kNoReply.
  int32_t SendCommand(uint8_t id, const uint8_t* payload, int32_t n);
  // Reads up to three frames for one whose payload starts with `id`, storing
  // its first l bytes: l, kNoFrame or kNoReply.
  int32_t ReceiveMessage(uint8_t id, uint8_t* buffer, int32_t l);

  // ---- Commands ----
  // Remembers `rate` (bits per second) for downloads and opens port number
  // `port` at kCommandBaud.
  bool Connect(int16_t port, int32_t rate);
  // 128 (the reply's message id) or a negative code.
  int32_t Identify();
  int32_t EraseLog();
  // The free and total sector counts of the log memory: 0 or a negative code.
  int32_t QueryLogStatus(uint16_t* freeSectors, uint16_t* totalSectors);
  // 512 points for each sector a download would read, or a negative code.
  int32_t ApproximatePointCount();
  // Tells the logger to switch to `rate` (bits per second) and follows with
  // the host port: 0 or a negative code.
  int32_t SetDeviceBaudRate(int32_t rate);
  // Finds a logger at an unknown speed and sets it to kCommandBaud, opening
  // and closing this object's port for each try (so the port must be closed
  // when it is called: false at once otherwise). True when the logger
  // answered at kCommandBaud.
  bool ResetBaudrate(int16_t port);
  // The whole log in one transfer: the number of points, or a negative code.
  int32_t ReadLog();
  // The log sector by sector: the number of points, or a negative code.
  int32_t ReadLogBySector();

  // ---- Downloaded data ----
  const DecodedLog& Log() const { return log_; }
  int32_t PointCount() const { return static_cast<int32_t>(log_.points.size()); }
  int32_t PoiCount() const { return static_cast<int32_t>(log_.poiList.size()); }
  int32_t DownloadRate() const { return downloadRate_; }
  // The sectors the last download set out to read (those the log status
  // says hold data; 0 when it got no status), and how many of them, from
  // the first on, arrived whole and went to the decoder. A sector the logger
  // cut short keeps the points that decoded from it but is not whole.
  int32_t SectorsAsked() const { return sectorsAsked_; }
  int32_t SectorsWhole() const { return sectorsWhole_; }
  // Sectors the last sector-by-sector download left out because a sector
  // request carries a one-byte sector number (0 when it read them all); the
  // one-transfer download reads them.
  int32_t SectorsLeftOut() const { return sectorsLeftOut_; }

  // ---- Protocol constants ----
  static constexpr int32_t kMaxPayload = 121;  // a frame fits 128 bytes
  static constexpr uint32_t kByteTimeoutMs = 2000;
  // A download read that gets no byte for this long ends there.
  static constexpr uint32_t kDownloadSilenceMs = 2000;
  static constexpr int32_t kAddressableSectors = LOGGERLINK_ADDRESSABLE_SECTORS;

 private:
  bool HuntFrameStart();
  // The sectors a download reads for a log status.
  static int32_t SectorsToRead(uint16_t freeSectors, uint16_t totalSectors);
  // Status query and sector count, shared by both downloads: 0 or a code.
  int32_t PrepareDownload(int32_t* sectors);
  int32_t ReadImage();
  int32_t ReadSectors();
  // How a requested sector's stream ended: with a sector's worth of data,
  // with less (its end marker came early), or in silence.
  enum class SectorEnd { kWhole, kShort, kSilent };
  // Reads the stream of one requested sector into `slot` (kSectorSize
  // bytes).
  SectorEnd CollectSector(uint8_t* slot);
  void RestoreSpeed();
  void Progress(int64_t receivedBytes, int64_t totalBytes);

  tvserial::SerialPort port_;
  ReceivingHandler receiving_;
  DecodedLog log_;
  int32_t downloadRate_ = kCommandBaud;
  int32_t sectorsAsked_ = 0;
  int32_t sectorsWhole_ = 0;
  int32_t sectorsLeftOut_ = 0;
};

}  // namespace tv::loggerlink

#endif
