// SkyTraqLogger: the log download, in one transfer or sector by sector, into
// an image of 4096-byte sector slots that the decoder turns into points.
#include <algorithm>
#include <vector>

#include "skytraq_logger.h"
#include "skytraq_messages.h"

namespace tv::loggerlink {
namespace {
// Bytes of the smallest log record: the unit of the progress values.
constexpr int64_t kProgressUnit = LOGGERLINK_PROGRESS_UNIT;
static_assert(kProgressUnit == kCompactRecordSize);
// Pause after each sector of the sector-by-sector download.
constexpr uint32_t kSectorPauseMs = 100;
// Pause between the end of a download and the speed restore.
constexpr uint32_t kRestorePauseMs = 100;
}  // namespace

void SkyTraqLogger::Progress(int64_t receivedBytes, int64_t totalBytes) {
  if (receiving_) {
    receiving_(static_cast<int32_t>(receivedBytes / kProgressUnit),
               static_cast<int32_t>(totalBytes / kProgressUnit));
  }
}

int32_t SkyTraqLogger::PrepareDownload(int32_t* sectors) {
  uint16_t freeSectors = 0;
  uint16_t totalSectors = 0;
  const int32_t status = QueryLogStatus(&freeSectors, &totalSectors);
  if (status != kFrameOk) return status;
  *sectors = SectorsToRead(freeSectors, totalSectors);
  sectorsAsked_ = *sectors;
  return kFrameOk;
}

void SkyTraqLogger::RestoreSpeed() {
  port_.clock().SleepMs(kRestorePauseMs);
  // Outside a download the logger is addressed at the command speed, so the
  // host port goes back to it even when the logger did not acknowledge.
  if (SetDeviceBaudRate(kCommandBaud) != kFrameOk) port_.SetBaudRate(kCommandBaud);
  downloadRate_ = kCommandBaud;
}

int32_t SkyTraqLogger::ReadLog() {
  log_.poiList.clear();
  sectorsAsked_ = 0;
  sectorsWhole_ = 0;
  const bool switchSpeed = downloadRate_ != kCommandBaud;
  int32_t result = kNoFrame;
  if (!switchSpeed || SetDeviceBaudRate(downloadRate_) == kFrameOk) result = ReadImage();
  if (switchSpeed) RestoreSpeed();
  return result;
}

int32_t SkyTraqLogger::ReadLogBySector() {
  log_.poiList.clear();
  sectorsAsked_ = 0;
  sectorsWhole_ = 0;
  const bool switchSpeed = downloadRate_ != kCommandBaud;
  int32_t result = kNoFrame;
  if (!switchSpeed || SetDeviceBaudRate(downloadRate_) == kFrameOk) result = ReadSectors();
  if (switchSpeed) RestoreSpeed();
  return result;
}

int32_t SkyTraqLogger::ReadImage() {
  int32_t sectors = 0;
  const int32_t prepared = PrepareDownload(&sectors);
  if (prepared != kFrameOk) return prepared;
  if (sectors > 0) {
    const uint8_t command[] = {kReadLogId, 0x00, 0x00, static_cast<uint8_t>(sectors >> 8),
                               static_cast<uint8_t>(sectors)};
    const int32_t sent = SendCommand(kReadLogId, command, sizeof command);
    if (sent != kFrameOk) return sent;
  }
  log_ = DecodedLog{};
  if (sectors == 0) return 0;  // nothing to read

  // The image grows block by block, so a logger that claims more sectors
  // than it sends costs no more memory than it sent.
  const int64_t totalBytes = int64_t{sectors} * kSectorSize;
  std::vector<uint8_t> image;
  int64_t received = 0;
  for (int32_t k = 0; k < sectors; ++k) {
    image.resize(image.size() + kSectorSize);
    const int32_t got =
        port_.ReadBlock(image.data() + image.size() - kSectorSize, kSectorSize, kDownloadSilenceMs);
    received += got;
    Progress(received, totalBytes);
    // A short block leaves the image unable to match its checksum.
    if (got < kSectorSize) return kNoFrame;
  }
  uint8_t trailer[kTrailerSize] = {};
  if (port_.ReadBlock(trailer, kTrailerSize, kDownloadSilenceMs) <= kTrailerChecksumOffset) {
    return kNoFrame;
  }
  if (XorOf(image.data(), image.size()) != trailer[kTrailerChecksumOffset]) return kNoFrame;
  sectorsWhole_ = sectors;
  return DecodeImage(image.data(), sectors, log_);
}

int32_t SkyTraqLogger::ReadSectors() {
  sectorsLeftOut_ = 0;
  int32_t sectors = 0;
  const int32_t prepared = PrepareDownload(&sectors);
  if (prepared != kFrameOk) return prepared;
  log_ = DecodedLog{};
  // A sector request carries a one-byte sector number.
  const int32_t addressable = std::min(sectors, kAddressableSectors);
  sectorsLeftOut_ = sectors - addressable;
  const int64_t totalBytes = int64_t{addressable} * kSectorSize;
  std::vector<uint8_t> image;
  for (int32_t s = 0; s < addressable; ++s) {
    const uint8_t command[] = {kReadSectorId, static_cast<uint8_t>(s)};
    if (SendCommand(kReadSectorId, command, sizeof command) != kFrameOk) break;
    image.resize(image.size() + kSectorSize);
    const SectorEnd end = CollectSector(image.data() + image.size() - kSectorSize);
    Progress(static_cast<int64_t>(image.size()), totalBytes);
    // The points of a sector's part that arrived are kept, but a sector that
    // ended early is not whole, and nor is any after it; after silence no
    // more are asked for.
    if (end == SectorEnd::kSilent) break;
    if (end == SectorEnd::kWhole && sectorsWhole_ == s) ++sectorsWhole_;
    port_.clock().SleepMs(kSectorPauseMs);
  }
  return DecodeImage(image.data(), static_cast<int32_t>(image.size() / kSectorSize), log_);
}

SkyTraqLogger::SectorEnd SkyTraqLogger::CollectSector(uint8_t* slot) {
  // Data bytes, then the end marker and the sector's checksum byte. A
  // stream without the marker is cut after a sector's worth of data (at the
  // first data byte past it), and one that falls silent ends there. The
  // marker after a full sector is read too, so the next request finds a
  // quiet line.
  bool silent = false;
  std::vector<uint8_t> collected;
  collected.reserve(kSectorSize + kSectorEndMarkerSize + 1);
  int32_t j = 0;  // marker bytes matched
  while (static_cast<int32_t>(collected.size()) - j <= kSectorSize) {
    const int16_t byte = port_.ReadByte(kDownloadSilenceMs);
    if (byte < 0) {
      silent = true;
      break;
    }
    collected.push_back(static_cast<uint8_t>(byte));
    if (byte == kSectorEndMarker[j]) {
      ++j;
    } else {
      j = byte == kSectorEndMarker[0] ? 1 : 0;
    }
    if (j == kSectorEndMarkerSize) {
      port_.ReadByte(kByteTimeoutMs);  // the sector's checksum, not used
      break;
    }
  }
  const size_t data = std::min<size_t>(collected.size() - static_cast<size_t>(j), kSectorSize);
  std::copy(collected.begin(), collected.begin() + static_cast<ptrdiff_t>(data), slot);
  if (silent) return SectorEnd::kSilent;
  return data == static_cast<size_t>(kSectorSize) ? SectorEnd::kWhole : SectorEnd::kShort;
}

}  // namespace tv::loggerlink
