// What the simulated logger answers to each command, apart from the wire:
// its log memory, its log status, its serial speed and the ways it can be
// told to misbehave.
#ifndef SKYTRAQ_SIM_LOGGER_MODEL_H
#define SKYTRAQ_SIM_LOGGER_MODEL_H

#include <cstdint>
#include <set>

#include "skytraq_sim/sim_frame.h"

namespace skytraq_sim {

// Command message ids.
enum Command : uint8_t {
  kIdentify = 0x02,
  kSetSpeed = 0x05,
  kLogStatus = 0x17,
  kEraseLog = 0x19,
  kReadSector = 0x1B,
  kReadLog = 0x1D,
};
// Reply message ids.
inline constexpr uint8_t kIdentifyReply = 0x80;
inline constexpr uint8_t kLogStatusReply = 0x94;

// The serial speed the logger talks at until told otherwise, baud.
inline constexpr int32_t kDefaultBaud = 38400;
// Sectors of log memory unless the configuration says otherwise (at least
// those of the log image).
inline constexpr int32_t kDefaultTotalSectors = 64;

// The serial speed of a set-speed code (0 = 4800 ... 6 = 230400), or 0 for
// a code the logger does not have.
int32_t SpeedOfCode(uint8_t code);

// The ways the logger can be told to misbehave.
struct Misbehaviour {
  std::set<uint8_t> nak;          // command ids answered with a negative acknowledgement
  std::set<uint8_t> silent;       // command ids never answered
  int32_t garbage = 0;            // noise bytes sent before every frame
  bool badLogChecksum = false;    // the log checksum after a read-log stream is wrong
  bool badFrameChecksum = false;  // every frame sent carries a wrong checksum
  int32_t shortSector = -1;       // data bytes sent of each sector; -1 for all 4096
  int64_t stallAfter = -1;        // log data bytes of a stream sent before silence; -1 never
};

struct LoggerConfig {
  Bytes image;                  // log memory from sector 0, whole sectors (at least one)
  int32_t totalSectors = -1;    // -1: kDefaultTotalSectors, or the image's if more
  int32_t freeSectors = -1;     // reported free sectors; -1: total - image sectors + 1
  int32_t baud = kDefaultBaud;  // the speed it starts at
  Misbehaviour misbehave;
};

class LoggerModel {
 public:
  explicit LoggerModel(LoggerConfig config);

  // The bytes the logger sends in answer to a command frame's payload (none
  // for silence), at the speed it has before the command.
  Bytes Handle(const Bytes& payload);
  // The answer to a frame that arrived with a wrong checksum.
  Bytes HandleBadFrame(const Bytes& payload);

  int32_t baud() const { return baud_; }
  int32_t totalSectors() const { return total_; }
  int32_t freeSectors() const { return free_; }
  const Bytes& image() const { return image_; }

 private:
  Bytes Send(const Bytes& payload) const;
  Bytes Ack(uint8_t id) const { return Send({kAck, id}); }
  Bytes Nak(uint8_t id) const { return Send({kNak, id}); }
  Bytes Identify() const;
  Bytes Status() const;
  Bytes Erase();
  Bytes SetSpeed(const Bytes& payload);
  Bytes ReadLog(const Bytes& payload) const;
  Bytes ReadSector(const Bytes& payload) const;
  // Sector `s` of log memory as it is sent: its data, cut short on request.
  Bytes SectorData(int32_t s) const;
  // `stream` after the acknowledgement `ack`, cut off on request.
  Bytes Stream(Bytes ack, const Bytes& stream) const;

  Bytes image_;
  int32_t total_, free_;
  int32_t baud_;
  Misbehaviour misbehave_;
};

}  // namespace skytraq_sim

#endif
