// SkyTraqLogger: the logger's short commands.
#include "skytraq_logger.h"
#include "skytraq_messages.h"

namespace tv::loggerlink {
namespace {
// Wait after the host port followed the logger to a new speed, on top of
// the port's own settling time.
constexpr uint32_t kSpeedSwitchSettleMs = 50;
}  // namespace

int32_t SkyTraqLogger::Identify() {
  port_.Purge();
  const uint8_t command[] = {kIdentifyId, 0x01};
  const int32_t sent = SendCommand(kIdentifyId, command, sizeof command);
  if (sent != kFrameOk) return sent;
  uint8_t reply[kIdentifyReplySize] = {};
  if (ReceiveMessage(kIdentifyReplyId, reply, kIdentifyReplySize) <= 0) return kNoReply;
  return reply[0];
}

int32_t SkyTraqLogger::EraseLog() {
  const uint8_t command[] = {kEraseLogId};
  return SendCommand(kEraseLogId, command, sizeof command);
}

int32_t SkyTraqLogger::QueryLogStatus(uint16_t* freeSectors, uint16_t* totalSectors) {
  port_.Purge();
  const uint8_t command[] = {kLogStatusId};
  const int32_t sent = SendCommand(kLogStatusId, command, sizeof command);
  if (sent != kFrameOk) return sent;
  uint8_t reply[kLogStatusReplySize] = {};
  if (ReceiveMessage(kLogStatusReplyId, reply, kLogStatusReplySize) != kLogStatusReplySize) {
    return kNoReply;
  }
  *freeSectors =
      static_cast<uint16_t>(reply[kFreeSectorsOffset] | (reply[kFreeSectorsOffset + 1] << 8));
  *totalSectors =
      static_cast<uint16_t>(reply[kTotalSectorsOffset] | (reply[kTotalSectorsOffset + 1] << 8));
  return kFrameOk;
}

int32_t SkyTraqLogger::SectorsToRead(uint16_t freeSectors, uint16_t totalSectors) {
  // The sectors in use and the one being written; a full logger (no free
  // sector) has no sector being written, and a status with more free than
  // total sectors has nothing to read.
  if (freeSectors > totalSectors) return 0;
  const int32_t used = totalSectors - freeSectors + 1;
  return used < totalSectors ? used : totalSectors;
}

int32_t SkyTraqLogger::ApproximatePointCount() {
  port_.Purge();
  uint16_t freeSectors = 0;
  uint16_t totalSectors = 0;
  const int32_t status = QueryLogStatus(&freeSectors, &totalSectors);
  if (status != kFrameOk) return status;
  return SectorsToRead(freeSectors, totalSectors) * kPointsPerSector;
}

int32_t SkyTraqLogger::SetDeviceBaudRate(int32_t rate) {
  port_.Purge();
  const uint8_t command[] = {kSetSpeedId, 0x00, SpeedCodeOf(rate), 0x00};
  const int32_t sent = SendCommand(kSetSpeedId, command, sizeof command);
  if (sent != kFrameOk) return sent;
  port_.Purge();
  if (!port_.SetBaudRate(rate)) return kNoFrame;
  port_.clock().SleepMs(kSpeedSwitchSettleMs);
  return kFrameOk;
}

}  // namespace tv::loggerlink
