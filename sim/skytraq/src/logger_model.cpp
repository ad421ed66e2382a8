#include "skytraq_sim/logger_model.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "skytraq_sim/log_format.h"

namespace skytraq_sim {
namespace {

constexpr std::array<int32_t, 7> kSpeeds{4800, 9600, 19200, 38400, 57600, 115200, 230400};
// What the logger tells of itself after the reply id: kind, kernel,
// firmware and revision numbers.
constexpr std::array<uint8_t, 13> kIdentity{0x01, 0x00, 0x01, 0x05, 0x06, 0x00, 0x01,
                                            0x07, 0x04, 0x00, 0x0B, 0x09, 0x13};
// Bytes of the log status reply after the sector counts: the logging
// settings, which the simulated logger leaves at zero.
constexpr size_t kStatusSettingsBytes = 25;
// The end of a streamed sector or log: "END", a zero byte, "CHECKSUM=";
// the checksum byte follows.
constexpr std::string_view kEndMarker{"END\0CHECKSUM=", 13};
// Bytes after the checksum that end a read-log stream.
constexpr std::array<uint8_t, 5> kLogTrailerTail{0x0D, 0x0A, 0x00, 0x00, 0x00};
// Payload sizes of the commands with arguments.
constexpr size_t kSetSpeedSize = 4, kReadLogSize = 5, kReadSectorSize = 2;

// Sectors the image takes, a part sector counted whole; at least one.
int32_t SectorsOf(const Bytes& image) {
  return std::max<int32_t>(1,
                           static_cast<int32_t>((image.size() + kSectorBytes - 1) / kSectorBytes));
}

void PutLe16(Bytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Append(Bytes& out, const Bytes& more) {
  out.insert(out.end(), more.begin(), more.end());
}

}  // namespace

int32_t SpeedOfCode(uint8_t code) {
  return code < kSpeeds.size() ? kSpeeds[code] : 0;
}

LoggerModel::LoggerModel(LoggerConfig config)
    : image_(std::move(config.image)), baud_(config.baud), misbehave_(config.misbehave) {
  image_.resize(static_cast<size_t>(SectorsOf(image_)) * kSectorBytes, kErasedByte);
  const int32_t used = SectorsOf(image_);
  total_ = config.totalSectors >= 0 ? config.totalSectors : std::max(kDefaultTotalSectors, used);
  free_ = config.freeSectors >= 0 ? config.freeSectors : std::max(0, total_ - used + 1);
}

Bytes LoggerModel::Send(const Bytes& payload) const {
  Bytes out;
  for (int32_t i = 0; i < misbehave_.garbage; ++i) {
    out.push_back(static_cast<uint8_t>(i % 0xA0));  // never a frame's start byte
  }
  Append(out, Frame(payload, misbehave_.badFrameChecksum));
  return out;
}

Bytes LoggerModel::Handle(const Bytes& payload) {
  if (payload.empty()) return {};
  const uint8_t id = payload[0];
  if (misbehave_.silent.count(id)) return {};
  if (misbehave_.nak.count(id)) return Nak(id);
  switch (id) {
    case kIdentify:
      return Identify();
    case kLogStatus:
      return Status();
    case kEraseLog:
      return Erase();
    case kSetSpeed:
      return SetSpeed(payload);
    case kReadLog:
      return ReadLog(payload);
    case kReadSector:
      return ReadSector(payload);
    default:
      return Nak(id);
  }
}

Bytes LoggerModel::HandleBadFrame(const Bytes& payload) {
  return payload.empty() || misbehave_.silent.count(payload[0]) ? Bytes{} : Nak(payload[0]);
}

Bytes LoggerModel::Identify() const {
  Bytes reply{kIdentifyReply};
  reply.insert(reply.end(), kIdentity.begin(), kIdentity.end());
  Bytes out = Ack(kIdentify);
  Append(out, Send(reply));
  return out;
}

Bytes LoggerModel::Status() const {
  // The address the next record goes to, then free and total sectors, all
  // little-endian.
  const uint32_t used = static_cast<uint32_t>(total_ - free_ + 1) * kSectorBytes;
  Bytes reply{kLogStatusReply, static_cast<uint8_t>(used), static_cast<uint8_t>(used >> 8),
              static_cast<uint8_t>(used >> 16), static_cast<uint8_t>(used >> 24)};
  PutLe16(reply, static_cast<uint32_t>(free_));
  PutLe16(reply, static_cast<uint32_t>(total_));
  reply.resize(reply.size() + kStatusSettingsBytes, 0);
  Bytes out = Ack(kLogStatus);
  Append(out, Send(reply));
  return out;
}

Bytes LoggerModel::Erase() {
  image_.assign(kSectorBytes, kErasedByte);
  free_ = total_;
  return Ack(kEraseLog);
}

Bytes LoggerModel::SetSpeed(const Bytes& payload) {
  const int32_t speed = payload.size() >= kSetSpeedSize ? SpeedOfCode(payload[2]) : 0;
  if (speed == 0) return Nak(kSetSpeed);
  Bytes out = Ack(kSetSpeed);  // still at the old speed
  baud_ = speed;
  return out;
}

Bytes LoggerModel::SectorData(int32_t s) const {
  Bytes data(kSectorBytes, kErasedByte);
  if (s < SectorsOf(image_)) {
    const auto* from = image_.data() + static_cast<size_t>(s) * kSectorBytes;
    std::copy(from, from + kSectorBytes, data.begin());
  }
  if (misbehave_.shortSector >= 0 && misbehave_.shortSector < kSectorBytes) {
    data.resize(static_cast<size_t>(misbehave_.shortSector));
  }
  return data;
}

Bytes LoggerModel::Stream(Bytes ack, const Bytes& stream) const {
  const size_t n = misbehave_.stallAfter >= 0
                       ? std::min(stream.size(), static_cast<size_t>(misbehave_.stallAfter))
                       : stream.size();
  ack.insert(ack.end(), stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(n));
  return ack;
}

Bytes LoggerModel::ReadLog(const Bytes& payload) const {
  if (payload.size() < kReadLogSize) return Nak(kReadLog);
  const int32_t start = (payload[1] << 8) | payload[2];
  const int32_t count = (payload[3] << 8) | payload[4];
  // Sectors past the end of log memory are not there to send.
  const int32_t end = std::min(start + count, total_);
  Bytes stream;
  for (int32_t s = start; s < end; ++s) Append(stream, SectorData(s));
  const uint8_t checksum = Xor(stream.data(), stream.size());
  stream.insert(stream.end(), kEndMarker.begin(), kEndMarker.end());
  stream.push_back(misbehave_.badLogChecksum ? static_cast<uint8_t>(~checksum) : checksum);
  stream.insert(stream.end(), kLogTrailerTail.begin(), kLogTrailerTail.end());
  return Stream(Ack(kReadLog), stream);
}

Bytes LoggerModel::ReadSector(const Bytes& payload) const {
  if (payload.size() < kReadSectorSize || payload[1] >= total_) return Nak(kReadSector);
  Bytes stream = SectorData(payload[1]);
  const uint8_t checksum = Xor(stream.data(), stream.size());
  stream.insert(stream.end(), kEndMarker.begin(), kEndMarker.end());
  stream.push_back(checksum);
  return Stream(Ack(kReadSector), stream);
}

}  // namespace skytraq_sim
