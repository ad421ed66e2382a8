// A SkyTraq logger on the fake serial line, for the frame and command tests:
// it hears the frames the host writes at its own speed only, answers them at
// the pace of that speed, and misbehaves on request.
#ifndef LOGGERLINK_TESTS_FAKE_LOGGER_H
#define LOGGERLINK_TESTS_FAKE_LOGGER_H

#include <algorithm>
#include <cstdint>
#include <vector>

#include "log_decode.h"
#include "skytraq_messages.h"
#include "tv/fake_serial.h"

namespace tv::loggerlink::test {

// A frame around a payload.
inline tv::test::Bytes Frame(const tv::test::Bytes& payload, bool corruptChecksum = false) {
  tv::test::Bytes f{0xA0, 0xA1, static_cast<uint8_t>(payload.size() >> 8),
                    static_cast<uint8_t>(payload.size())};
  f.insert(f.end(), payload.begin(), payload.end());
  f.push_back(static_cast<uint8_t>(XorOf(payload.data(), payload.size()) ^ corruptChecksum));
  f.insert(f.end(), {0x0D, 0x0A});
  return f;
}

class FakeLogger {
 public:
  using Bytes = tv::test::Bytes;

  explicit FakeLogger(tv::test::FakeSerialLine& line) : line_(line) {
    line.OnWrite([this](tv::test::FakeSerialLine& l, const Bytes& bytes) { Hear(l, bytes); });
  }

  // ---- State ----
  int32_t baud = 38400;  // the speed it listens and answers at
  uint16_t freeSectors = 0;
  uint16_t totalSectors = 0;
  Bytes memory;  // log memory; what lies beyond it reads as erased
  uint32_t answerDelayMs = 1;
  bool paced = true;  // false: everything it sends arrives at once

  // ---- Misbehaviour ----
  uint8_t nakId = 0;                   // refuses commands with this id
  bool silent = false;                 // hears, never answers
  bool silentAfterAck = false;         // acknowledges, then sends nothing
  int64_t logBytesBeforeSilence = -1;  // log stream bytes sent before it falls silent
  bool corruptLogChecksum = false;
  bool corruptReplyChecksum = false;  // on the identify and status replies
  Bytes garbage;                      // sent before every frame
  int32_t refuseSectorsFrom = -1;     // NAKs sector requests from this number on
  int32_t cutSector = -1;             // sends this sector with cutSectorBytes data bytes
  int32_t cutSectorBytes = 0;
  bool cutSectorHasMarker = true;
  int32_t pauseAtByte = -1;  // pauses every sector stream before this byte
  uint32_t pauseMs = 0;

  // Counts the log stream bytes for logBytesBeforeSilence from zero again.
  void ResetLogBytesSent() { logBytesSent_ = 0; }

  // ---- What it heard ----
  std::vector<Bytes> commands;  // payloads, in order
  int32_t Count(uint8_t id) const {
    return static_cast<int32_t>(std::count_if(commands.begin(), commands.end(),
                                              [id](const Bytes& c) { return c[0] == id; }));
  }

  Bytes Sector(int32_t s) const {
    Bytes sector(kSectorSize, 0xFF);
    const size_t start = static_cast<size_t>(s) * kSectorSize;
    if (start < memory.size()) {
      const size_t n = std::min<size_t>(kSectorSize, memory.size() - start);
      std::copy(memory.begin() + start, memory.begin() + start + n, sector.begin());
    }
    return sector;
  }

 private:
  void Hear(tv::test::FakeSerialLine& line, const Bytes& bytes) {
    if (line.Baud() != baud) return;  // noise at the wrong speed
    heard_.insert(heard_.end(), bytes.begin(), bytes.end());
    for (;;) {
      auto start = std::search(heard_.begin(), heard_.end(), kFrameStart, kFrameStart + 2);
      heard_.erase(heard_.begin(), start);
      if (heard_.size() < 4) return;
      const size_t n = (heard_[2] << 8) | heard_[3];
      if (heard_.size() < n + kFrameOverhead) return;
      Bytes payload(heard_.begin() + 4, heard_.begin() + 4 + static_cast<ptrdiff_t>(n));
      const bool intact = n > 0 && heard_[4 + n] == XorOf(payload.data(), n);
      heard_.erase(heard_.begin(), heard_.begin() + static_cast<ptrdiff_t>(n + kFrameOverhead));
      if (intact) Answer(payload);
    }
  }

  void Answer(const Bytes& payload) {
    commands.push_back(payload);
    if (silent) return;
    const uint8_t id = payload[0];
    if (id == nakId || (id == kReadSectorId && refuseSectorsFrom >= 0 && payload.size() > 1 &&
                        payload[1] >= refuseSectorsFrom)) {
      SendFrame({kNakId, id});
      return;
    }
    SendFrame({kAckId, id});
    if (silentAfterAck) return;
    switch (id) {
      case kIdentifyId:
        SendFrame({kIdentifyReplyId, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
                  corruptReplyChecksum);
        break;
      case kLogStatusId:
        SendFrame({kLogStatusReplyId, 0, 0, 0x10, 0, static_cast<uint8_t>(freeSectors),
                   static_cast<uint8_t>(freeSectors >> 8), static_cast<uint8_t>(totalSectors),
                   static_cast<uint8_t>(totalSectors >> 8), 0, 0, 0},
                  corruptReplyChecksum);
        break;
      case kEraseLogId:
        memory.clear();
        freeSectors = totalSectors;
        break;
      case kSetSpeedId:
        baud = payload[2] < std::size(kDeviceBauds) ? kDeviceBauds[payload[2]] : 38400;
        break;
      case kReadLogId:
        StreamLog((payload[3] << 8) | payload[4]);
        break;
      case kReadSectorId:
        StreamSector(payload[1]);
        break;
    }
  }

  void SendFrame(const Bytes& payload, bool corrupt = false) {
    SendRaw(garbage);
    SendRaw(Frame(payload, corrupt));
  }
  void SendRaw(const Bytes& bytes) { SendRaw(bytes, answerDelayMs); }
  void SendRaw(const Bytes& bytes, uint32_t afterMs) {
    if (bytes.empty()) return;
    const uint32_t usPerByte =
        paced ? 10000000u / static_cast<uint32_t>(baud) : 0;  // 10 bits a byte
    line_.Send(bytes, afterMs, usPerByte);
  }
  // Log stream bytes go out until the logger falls silent.
  void SendLog(Bytes bytes, uint32_t afterMs = 1) {
    if (logBytesBeforeSilence >= 0) {
      const int64_t room = std::max<int64_t>(0, logBytesBeforeSilence - logBytesSent_);
      if (static_cast<int64_t>(bytes.size()) > room) bytes.resize(static_cast<size_t>(room));
    }
    logBytesSent_ += static_cast<int64_t>(bytes.size());
    SendRaw(bytes, afterMs);
  }

  void StreamLog(int32_t sectors) {
    Bytes stream;
    for (int32_t s = 0; s < sectors; ++s) {
      const Bytes sector = Sector(s);
      stream.insert(stream.end(), sector.begin(), sector.end());
    }
    Bytes trailer(kTrailerSize, 0);
    trailer[kTrailerChecksumOffset] =
        static_cast<uint8_t>(XorOf(stream.data(), stream.size()) ^ corruptLogChecksum);
    stream.insert(stream.end(), trailer.begin(), trailer.end());
    SendLog(stream);
  }

  void StreamSector(int32_t s) {
    Bytes stream = Sector(s);
    bool marker = true;
    if (s == cutSector) {
      stream.resize(static_cast<size_t>(cutSectorBytes));
      marker = cutSectorHasMarker;
    }
    const uint8_t checksum = XorOf(stream.data(), stream.size());
    if (marker) {
      stream.insert(stream.end(), kSectorEndMarker, kSectorEndMarker + kSectorEndMarkerSize);
      stream.push_back(checksum);
    }
    if (pauseAtByte >= 0 && static_cast<size_t>(pauseAtByte) < stream.size()) {
      SendLog(Bytes(stream.begin(), stream.begin() + pauseAtByte));
      SendLog(Bytes(stream.begin() + pauseAtByte, stream.end()), pauseMs);
      return;
    }
    SendLog(stream);
  }

  tv::test::FakeSerialLine& line_;
  Bytes heard_;
  int64_t logBytesSent_ = 0;
};

}  // namespace tv::loggerlink::test

#endif
